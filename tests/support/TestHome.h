#ifndef TEST_HOME_H
#define TEST_HOME_H

#include <string>

// A fresh, private library home directory (BRVK_RT_HOME) for one test process,
// removed again when the process ends.
class TestHome {
public:
    TestHome();
    ~TestHome();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

#endif
