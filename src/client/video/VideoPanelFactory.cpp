/*
 * Makes the tile for a channel by comparing its user with LocalUserId() at the moment of creation.
 */
#include "client/video/VideoPanelFactory.h"

#include "client/video/LocalUser.h"
#include "client/video/MyselfVideoPanel.h"

VideoPanel* VideoPanelFactory::create(ulong channel, ulong user, QWidget* parent) {
    if (user == LocalUserId()) return new MyselfVideoPanel(channel, user, parent);
    return new VideoPanel(channel, user, parent);
}
