/*
 * Exercises the socket wrappers against real loopback sockets, all on one thread. Streams and
 * datagrams are opened on ports the system picks, and the address is read back so that a second
 * socket can connect, send or clash with it. Most checks concern what is left behind after a call:
 * the handle, the non-blocking flag, and an errno that still names the first failure. No case may
 * wait for something that only a later line would cause, so an empty read is tried in non-blocking
 * mode.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

#include "support/LogCapture.h"
#include "util/framework/RtErrnoGuard.h"
#include "util/framework/RtInetAddr.h"
#include "util/framework/RtSocketDgram.h"
#include "util/framework/RtSocketStream.h"

namespace {
const CRtInetAddr kLoopbackAnyPort("127.0.0.1", 0);

// If the option can't be read, the result stays at -1.
int GetIntOption(const CRtSocketBase& aSocket, int aOption) {
    int value = -1;
    int length = sizeof(value);
    aSocket.GetOption(SOL_SOCKET, aOption, &value, &length);
    return value;
}

// Needs an open handle: on a bad one fcntl returns -1, which has every bit set and would read as
// non-blocking.
bool IsNonBlocking(int aHandle) { return (fcntl(aHandle, F_GETFL, 0) & O_NONBLOCK) != 0; }

// A listening stream socket on 127.0.0.1 with a port of the system's choosing.
struct Listener {
    // The checks are EXPECT because the fatal ASSERT macros return from the function and can't be
    // used in a constructor. The address is read after the bind, when the port is known.
    Listener() {
        EXPECT_EQ(0, socket.Open(AF_INET, 1, kLoopbackAnyPort));
        EXPECT_EQ(0, ::listen(socket.GetHandle(), 4));
        EXPECT_EQ(0, socket.GetLocalAddr(addr));
    }
    CRtSocketStream socket;
    CRtInetAddr addr;
};
}  // namespace

TEST(Socket, CloseOnAClosedSocketReturnsZeroAndCloseOfAnOpenOneForgetsTheHandle) {
    CRtSocketStream socket;
    EXPECT_EQ(RT_INVALID_HANDLE, socket.GetHandle());
    EXPECT_EQ(0, socket.Close(0));
    ASSERT_EQ(0, socket.Open(AF_INET, 0));
    EXPECT_NE(RT_INVALID_HANDLE, socket.GetHandle());
    EXPECT_EQ(0, socket.Close(0));
    EXPECT_EQ(RT_INVALID_HANDLE, socket.GetHandle());
}

TEST(Socket, ReuseAddressIsSetOnInternetSocketsOnlyWhenAsked) {
    struct Case {
        int family;
        int reuse;
        bool expectReuse;
    } cases[] = {{AF_INET, 1, true}, {AF_INET, 0, false}, {AF_UNIX, 1, false}};
    for (const Case& c : cases) {
        CRtSocketBase socket;
        ASSERT_EQ(0, socket.Open(c.family, SOCK_STREAM, 0, c.reuse));
        EXPECT_EQ(c.expectReuse, GetIntOption(socket, SO_REUSEADDR) != 0)
            << "family=" << c.family << " reuse=" << c.reuse;
    }
}

TEST(Socket, BindToAnAddressInUseFailsClosedAndErrnoStillNamesTheBind) {
    Listener listener;
    CRtSocketStream second;
    // Cleared first so that a value left from an earlier call can't pass for this failure.
    errno = 0;
    EXPECT_EQ(-1, second.Open(AF_INET, 0, listener.addr));
    // The failed Open also closes its new descriptor, and that clean-up must not hide the reason
    // the bind failed.
    EXPECT_EQ(EADDRINUSE, errno);
    EXPECT_EQ(RT_INVALID_HANDLE, second.GetHandle());

    CRtSocketDgram dgram;
    CRtSocketDgram clash;
    // Datagram sockets get the same check, with the first one holding the port that the second
    // asks for.
    ASSERT_EQ(0, dgram.Open(kLoopbackAnyPort));
    CRtInetAddr bound;
    ASSERT_EQ(0, dgram.GetLocalAddr(bound));
    errno = 0;
    EXPECT_EQ(-1, clash.Open(bound));
    EXPECT_EQ(EADDRINUSE, errno);
    EXPECT_EQ(RT_INVALID_HANDLE, clash.GetHandle());
}

TEST(Socket, OpenOnAnOpenSocketClosesTheOldHandleFirst) {
    CRtSocketStream socket;
    ASSERT_EQ(0, socket.Open(AF_INET, 0));
    // The comparison below holds only while nothing else in the process opens or closes a
    // descriptor in between.
    int first = socket.GetHandle();
    ASSERT_EQ(0, socket.Open(AF_INET, 0));
    // The old descriptor was closed, so the system handed the same lowest number out again.
    EXPECT_EQ(first, socket.GetHandle());
}

TEST(Socket, NonBlockSwitchesTheFlagAndAnyOtherOptionValueIsRefusedUntouched) {
    CRtSocketStream socket;
    ASSERT_EQ(0, socket.Open(AF_INET, 0));
    EXPECT_EQ(0, socket.Enable(RT_IPC_SAP::NON_BLOCK));
    EXPECT_TRUE(IsNonBlocking(socket.GetHandle()));
    LogCapture log;
    // Each refused call is made while the flag is in the opposite state, on for Disable and off
    // for Enable, so a wrong change would show.
    EXPECT_EQ(-1, socket.Disable(1));
    EXPECT_TRUE(IsNonBlocking(socket.GetHandle()));
    EXPECT_EQ(0, socket.Disable(RT_IPC_SAP::NON_BLOCK));
    EXPECT_FALSE(IsNonBlocking(socket.GetHandle()));
    EXPECT_EQ(-1, socket.Enable(1));
    EXPECT_FALSE(IsNonBlocking(socket.GetHandle()));
    EXPECT_TRUE(log.ErrorHas("RT_IPC_SAP::Enable, aValue=1"));
    EXPECT_TRUE(log.ErrorHas("RT_IPC_SAP::Disable, aValue=1"));

    // Without a handle there is no flag to switch, so the call has to fail even with the right
    // value.
    RT_IPC_SAP closed;
    EXPECT_EQ(-1, closed.Enable(RT_IPC_SAP::NON_BLOCK));
}

TEST(Socket, StreamCarriesVectoredSendsAndReportsWouldBlockAndEndOfStream) {
    Listener listener;
    CRtSocketStream client;
    ASSERT_EQ(0, client.Open(AF_INET, 0));
    // A blocking connect is fine on one thread: the system completes it from the listen backlog
    // before accept is called.
    ASSERT_EQ(0, ::connect(client.GetHandle(), listener.addr.GetPtr(), listener.addr.GetSize()));
    CRtSocketStream server;
    server.SetHandle(::accept(listener.socket.GetHandle(), nullptr, nullptr));
    ASSERT_NE(RT_INVALID_HANDLE, server.GetHandle());

    CRtInetAddr clientLocal, serverRemote, clientRemote;
    ASSERT_EQ(0, client.GetLocalAddr(clientLocal));
    ASSERT_EQ(0, server.GetRemoteAddr(serverRemote));
    ASSERT_EQ(0, client.GetRemoteAddr(clientRemote));
    // What one end calls its local address must be what the other sees as remote.
    EXPECT_TRUE(clientLocal == serverRemote);
    EXPECT_TRUE(clientRemote == listener.addr);

    // On a blocking socket the next Recv would wait forever, since nothing has been sent yet.
    ASSERT_EQ(0, server.Enable(RT_IPC_SAP::NON_BLOCK));
    char buffer[16];
    errno = 0;
    EXPECT_EQ(-1, server.Recv(buffer, sizeof(buffer)));
    EXPECT_EQ(EAGAIN, errno);

    char part1[] = "abc";
    char part2[] = "defg";
    // The lengths 3 and 4 leave out the terminating zeros, so 7 bytes travel in one call.
    iovec iov[2] = {{part1, 3}, {part2, 4}};
    EXPECT_EQ(7, client.SendV(iov, 2));
    ASSERT_EQ(0, server.Disable(RT_IPC_SAP::NON_BLOCK));
    int got = 0;
    // A stream keeps no message boundaries: the 7 bytes may come as 3 and then 4, taking got from
    // 0 to 3 to 7.
    while (got < 7) {
        int n = server.Recv(buffer + got, sizeof(buffer) - got);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_EQ(0, memcmp(buffer, "abcdefg", 7));

    client.Close(0);
    // All data has been read, so the closed peer shows as 0, unlike the -1 of an empty socket
    // above.
    EXPECT_EQ(0, server.Recv(buffer, sizeof(buffer)));
}

TEST(Socket, DatagramsGoToThePeerAndTellTheSender) {
    CRtSocketDgram sender, receiver;
    ASSERT_EQ(0, sender.Open(kLoopbackAnyPort));
    ASSERT_EQ(0, receiver.Open(kLoopbackAnyPort));
    CRtInetAddr senderAddr, receiverAddr;
    ASSERT_EQ(0, sender.GetLocalAddr(senderAddr));
    ASSERT_EQ(0, receiver.GetLocalAddr(receiverAddr));
    EXPECT_EQ(0, GetIntOption(sender, SO_REUSEADDR));

    char head[] = "\x01\x02";
    char body[] = "payload";
    // Two header bytes and seven of the text, without its terminator, make one datagram of 9
    // bytes.
    iovec iov[2] = {{head, 2}, {body, 7}};
    EXPECT_EQ(9, sender.SendVTo(iov, 2, receiverAddr));

    char buffer[32];
    CRtInetAddr from;
    // One call is enough here, as a datagram arrives whole, unlike the stream's bytes.
    EXPECT_EQ(9, receiver.RecvFrom(buffer, sizeof(buffer), from));
    EXPECT_EQ(0, memcmp(buffer, "\x01\x02payload", 9));
    EXPECT_TRUE(from == senderAddr);
    EXPECT_EQ(senderAddr.GetPort(), from.GetPort());
}

TEST(Socket, ErrnoGuardRestoresTheSavedValue) {
    errno = EADDRINUSE;
    {
        CRtErrnoGuard guard;
        // Stands for a clean-up step that fails and overwrites errno while the guard is alive.
        errno = EBADF;
    }
    EXPECT_EQ(EADDRINUSE, errno);
}
