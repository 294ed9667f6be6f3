#ifndef TEST_HOME_H
#define TEST_HOME_H

#include <string>

// A fresh, private library home directory (BRVK_RT_HOME) for one test process, removed when
// the process exits: after the library's own exit handlers and its logger are done, so that no
// late line makes its folders again.
class TestHome {
public:
    TestHome();
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

#endif
