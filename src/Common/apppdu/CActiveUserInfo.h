#ifndef CACTIVE_USER_INFO_H
#define CACTIVE_USER_INFO_H

// One entry of a received active-speaker notice.
class CActiveUserInfo {
public:
    CActiveUserInfo() : m_dwUserID(0), m_dwFlag(0) {}

    unsigned int m_dwUserID;
    unsigned int m_dwFlag;
};

#endif
