#ifndef SDPEERPROGRAMS_H
#define SDPEERPROGRAMS_H

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/PeerProgram.h"
#include "support/TestSDServer.h"

namespace sdpeers {

// The library home of the participant aName, below the test's own: each cache wipes its own
// folder, and the participant's logs go there.
inline std::string Home(const std::string& aName) {
    return std::string(getenv("BRVK_RT_HOME")) + "/" + aName;
}

// One sd_peer participant with aArgs, in a library home of its own.
inline std::unique_ptr<PeerProgram> Start(const std::string& aName,
                                          const std::vector<std::string>& aArgs) {
    const std::string own = getenv("BRVK_RT_HOME");
    std::filesystem::create_directories(Home(aName));
    setenv("BRVK_RT_HOME", Home(aName).c_str(), 1);
    std::unique_ptr<PeerProgram> program(new PeerProgram("sd_peer", aArgs));
    setenv("BRVK_RT_HOME", own.c_str(), 1);
    return program;
}

// sd_peer's arguments for aRole ("share" or "fetch") in aGroup of aServer, a file of aBlocks
// blocks, then aMore.
inline std::vector<std::string> Args(const std::string& aRole, const TestSDServer& aServer,
                                     const std::string& aGroup, unsigned int aBlocks,
                                     const std::vector<std::string>& aMore) {
    std::vector<std::string> args = {aRole,
                                     "--controller",
                                     "tcp://" + std::string(aServer.ControllerAddress().c_str()),
                                     "--group",
                                     aGroup,
                                     "--blocks",
                                     std::to_string(aBlocks)};
    args.insert(args.end(), aMore.begin(), aMore.end());
    return args;
}

}  // namespace sdpeers

#endif  // SDPEERPROGRAMS_H
