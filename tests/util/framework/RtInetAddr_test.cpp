/*
 * Checks an IPv4 address object that needs no name lookup: parsing of host and port texts, byte
 * order, failure results and equality. Most tests set an address and read it back through the
 * getters, with Ip supplying the expected four bytes. Tests of refused input first give the object
 * a good address and then check that it is still there, and LogCapture shows what was logged on
 * the way.
 */
#include "util/framework/RtInetAddr.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

namespace {
// Gives the address in network byte order, as a socket address holds it. The result of inet_pton
// is not checked, so pass valid dotted texts only.
unsigned Ip(const char* aDotted) {
    in_addr addr;
    inet_pton(AF_INET, aDotted, &addr);
    return addr.s_addr;
}
}  // namespace

TEST(InetAddr, HostAndPortTextsOfDottedAddressesParseAsTheTableSays) {
    // The odd ports follow from keeping the low 16 bits: 70000 - 65536 = 4464, -1 has all bits set
    // and gives 65535, and so does a number held at the largest positive value.
    struct Case {
        const char* text;
        const char* ip;
        unsigned short port;
    } cases[] = {
        {"10.1.2.3:8080", "10.1.2.3", 8080},
        {"10.1.2.3", "10.1.2.3", 0},  // no colon: port 0, with a warning
        {":80", "0.0.0.0", 80},
        {"10.1.2.3:70000", "10.1.2.3", 4464},  // kept to the low 16 bits
        {"10.1.2.3:http", "10.1.2.3", 0},      // not a number
        {"10.1.2.3:-1", "10.1.2.3", 65535},
        {"127.0.0.1:99999999999999999999", "127.0.0.1", 65535},  // saturates, never overflows
        {"", "0.0.0.0", 0},
    };
    for (const Case& c : cases) {
        CRtInetAddr addr;
        EXPECT_EQ(0, addr.Set(c.text)) << c.text;
        EXPECT_TRUE(addr.IsResolved()) << c.text;
        EXPECT_EQ(c.port, addr.GetPort()) << c.text;
        EXPECT_EQ(Ip(c.ip), addr.GetIpAddrIn4Bytes()) << c.text;
        EXPECT_EQ(std::string(c.ip), addr.GetIpDisplayName()) << c.text;
        EXPECT_EQ(2, addr.GetType()) << c.text;
    }
}

TEST(InetAddr, ATextWithoutAColonIsLoggedAndGivesPortZero) {
    LogCapture log;
    CRtInetAddr addr("10.1.2.3");
    EXPECT_EQ(0, addr.GetPort());
    EXPECT_TRUE(log.InfoHas("WARN: CRtInetAddr::Set, unknow aIpAddrAndPort=10.1.2.3"));
}

TEST(InetAddr, NullAndOverlongHostTextsAreRefusedAndLeaveTheAddressAsItWas) {
    CRtInetAddr addr("10.1.2.3:8080");
    LogCapture log;
    EXPECT_EQ(10008, addr.Set(nullptr));
    // With 256 characters the host part fails the length check both before a colon and as the
    // whole text.
    std::string longHost(256, 'a');
    EXPECT_EQ(10009, addr.Set((longHost + ":80").c_str()));
    EXPECT_EQ(10009, addr.Set(longHost.c_str()));
    EXPECT_TRUE(log.ErrorHas("Assert failed: aIpAddrAndPort"));
    EXPECT_TRUE(log.ErrorHas("Assert failed: (size_t)nAddrLen < sizeof(szBuf)"));
    EXPECT_EQ(8080, addr.GetPort());
    EXPECT_EQ(Ip("10.1.2.3"), addr.GetIpAddrIn4Bytes());
    EXPECT_TRUE(addr.IsResolved());
}

TEST(InetAddr, PortIsStoredInNetworkOrderInTheSocketAddress) {
    CRtInetAddr addr;
    EXPECT_EQ(0, addr.SetPort(443));
    EXPECT_EQ(443, addr.GetPort());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(addr.GetPtr());
    // 443 is 0x01BB, and network order puts the high byte first. The port follows the two-byte
    // family in the socket address, hence bytes 2 and 3.
    EXPECT_EQ(0x01, bytes[2]);
    EXPECT_EQ(0xBB, bytes[3]);
    EXPECT_EQ(16, addr.GetSize());
}

TEST(InetAddr, AddressesSetFromFourBytesInEitherOrder) {
    CRtInetAddr addr;
    EXPECT_EQ(0, addr.SetIpAddrBy4Bytes(0x7F000001, 0));
    EXPECT_EQ(Ip("127.0.0.1"), addr.GetIpAddrIn4Bytes());
    EXPECT_EQ(0, addr.SetIpAddrBy4Bytes(Ip("192.168.1.20"), 1));
    EXPECT_EQ(std::string("192.168.1.20"), addr.GetIpDisplayName());
    EXPECT_EQ(std::string("192.168.1.20"), CRtInetAddr::IpAddr4BytesToString(Ip("192.168.1.20")));
}

TEST(InetAddr, OnlyTheFourPartDottedFormIsAnAddressText) {
    // The refused rows include forms that inet_aton would take, such as "1.2.3" and "0x7f.0.0.1".
    // Null and empty texts count as 0.0.0.0.
    struct Case {
        const char* text;
        bool accepted;
        const char* ip;
    } cases[] = {
        {nullptr, true, "0.0.0.0"},       {"", true, "0.0.0.0"},
        {"1.2.3.4", true, "1.2.3.4"},     {"255.255.255.255", true, "255.255.255.255"},
        {"1.2.3", false, "0.0.0.0"},      {"256.1.1.1", false, "0.0.0.0"},
        {"1.2.3.4 ", false, "0.0.0.0"},   {"localhost", false, "0.0.0.0"},
        {"0x7f.0.0.1", false, "0.0.0.0"},
    };
    for (const Case& c : cases) {
        // Starting from a value other than 0 shows that a refused text also sets the output to 0.
        unsigned out = 12345;
        EXPECT_EQ(c.accepted, CRtInetAddr::IpAddrStringTo4Bytes(c.text, out))
            << (c.text ? c.text : "(null)");
        EXPECT_EQ(Ip(c.ip), out) << (c.text ? c.text : "(null)");
    }
}

TEST(InetAddr, AFailedAddressTextChangesNothing) {
    CRtInetAddr addr("10.1.2.3:8080");
    LogCapture log;
    EXPECT_EQ(10001, addr.SetIpAddrByString("10.1.2"));
    EXPECT_TRUE(
        log.InfoHas("CRtInetAddr::SetIpAddrByString, not a dotted IPv4 address. aIpAddr=10.1.2"));
    EXPECT_EQ(Ip("10.1.2.3"), addr.GetIpAddrIn4Bytes());
    // Null is no failure here: it is accepted and clears the address, unlike the malformed text
    // above.
    EXPECT_EQ(0, addr.SetIpAddrByString(nullptr));
    EXPECT_EQ(0u, addr.GetIpAddrIn4Bytes());
}

TEST(InetAddr, EqualityComparesFamilyPortAndAddressAndCopiesAreEqual) {
    CRtInetAddr a("10.1.2.3:8080");
    CRtInetAddr copy(a);
    CRtInetAddr assigned;
    assigned = a;
    EXPECT_TRUE(copy == a);
    EXPECT_TRUE(assigned == a);
    EXPECT_FALSE(CRtInetAddr("10.1.2.3:8081") == a);
    EXPECT_FALSE(CRtInetAddr("10.1.2.4:8080") == a);
    EXPECT_TRUE(CRtInetAddr::s_rtInetAddrNull == CRtInetAddr());
    EXPECT_EQ(0, CRtInetAddr::s_rtInetAddrNull.GetPort());
    EXPECT_EQ(0u, CRtInetAddr::s_rtInetAddrNull.GetIpAddrIn4Bytes());
}
