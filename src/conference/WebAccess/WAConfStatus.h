#ifndef WA_CONF_STATUS_H
#define WA_CONF_STATUS_H

// The site's conference status 0, 1 and 2 become 1, 2 and 3; anything else, a missing
// element (-1) included, becomes 0.
inline int MapConferenceStatus(int aSiteStatus) {
    return (aSiteStatus >= 0 && aSiteStatus <= 2) ? aSiteStatus + 1 : 0;
}

#endif
