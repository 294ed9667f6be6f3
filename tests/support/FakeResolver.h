#ifndef FAKE_RESOLVER_H
#define FAKE_RESOLVER_H

#include <arpa/inet.h>
#include <netdb.h>
#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "util/framework/RtDnsManager.h"

// Stands in for the platform's lookup while installed: names it knows get their addresses
// (and aliases), others fail with HOST_NOT_FOUND. Lookups can be held at a gate so that tests
// decide when a lookup ends. Any thread may look up while the test configures it.
class FakeResolver {
public:
    struct Answer {
        std::vector<std::string> addresses;
        std::vector<std::string> aliases;
    };

    FakeResolver() {
        Instance() = this;
        CRtDnsManager::SetResolverForTest(&FakeResolver::Resolve);
    }
    // A lookup the test no longer waits for may still be inside this object on the DNS thread:
    // the fake goes only once it has left.
    ~FakeResolver() {
        Open();
        CRtDnsManager::SetResolverForTest(nullptr);
        std::unique_lock<std::mutex> lock(InstanceMutex());
        Instance() = nullptr;
        InstanceLeft().wait(lock, [this] { return m_nInLookup == 0; });
    }

    void Add(const std::string& aName, Answer aAnswer) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Answers[aName] = std::move(aAnswer);
    }
    // The next aCount lookups wait at the gate until Open().
    void HoldNext(int aCount) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_nToHold = aCount;
    }
    void Open() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_nToHold = 0;
        m_bOpen = true;
        m_Cv.notify_all();
    }
    // Waits (bounded) until aCount lookups are held at the gate.
    bool WaitHeld(int aCount) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        return m_Cv.wait_for(lock, std::chrono::seconds(5), [&] { return m_nHeld >= aCount; });
    }
    int Calls(const std::string& aName) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Calls[aName];
    }
    pthread_t LastLookupThread() {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_LastThread;
    }

private:
    static FakeResolver*& Instance() {
        static FakeResolver* s_pInstance = nullptr;
        return s_pInstance;
    }
    static std::mutex& InstanceMutex() {
        static std::mutex s_mutex;
        return s_mutex;
    }
    static std::condition_variable& InstanceLeft() {
        static std::condition_variable s_left;
        return s_left;
    }

    static int Resolve(const char* aName, int, hostent* aResult, char* aBuffer, size_t aLength,
                       hostent** aOut, int* aHErrno) {
        FakeResolver* self = nullptr;
        {
            std::lock_guard<std::mutex> lock(InstanceMutex());
            self = Instance();
            if (self) ++self->m_nInLookup;
        }
        if (!self) {
            *aOut = nullptr;
            *aHErrno = HOST_NOT_FOUND;
            return ENOENT;
        }
        int rv = self->Lookup(aName, aResult, aBuffer, aLength, aOut, aHErrno);
        std::lock_guard<std::mutex> lock(InstanceMutex());
        --self->m_nInLookup;
        InstanceLeft().notify_all();
        return rv;
    }

    int Lookup(const char* aName, hostent* aResult, char* aBuffer, size_t aLength, hostent** aOut,
               int* aHErrno) {
        std::unique_lock<std::mutex> lock(m_Mutex);
        ++m_Calls[aName];
        m_LastThread = pthread_self();
        if (m_nToHold > 0) {
            --m_nToHold;
            m_bOpen = false;
            ++m_nHeld;
            m_Cv.notify_all();
            m_Cv.wait(lock, [&] { return m_bOpen; });
            --m_nHeld;
        }
        *aOut = nullptr;
        auto it = m_Answers.find(aName);
        if (it == m_Answers.end()) {
            *aHErrno = HOST_NOT_FOUND;
            return ENOENT;
        }
        return Fill(aName, it->second, aResult, aBuffer, aLength, aOut, aHErrno);
    }

    // Lays the answer out in the caller's buffer as the platform does; ERANGE when too small.
    static int Fill(const char* aName, const Answer& aAnswer, hostent* aResult, char* aBuffer,
                    size_t aLength, hostent** aOut, int* aHErrno) {
        size_t need = (aAnswer.addresses.size() + 1 + aAnswer.aliases.size() + 1) * sizeof(char*) +
                      aAnswer.addresses.size() * 4 + strlen(aName) + 1;
        for (const std::string& alias : aAnswer.aliases) need += alias.size() + 1;
        if (need > aLength) {
            *aHErrno = NETDB_INTERNAL;
            return ERANGE;
        }
        char** addrList = reinterpret_cast<char**>(aBuffer);
        char** aliasList = addrList + aAnswer.addresses.size() + 1;
        char* bytes = reinterpret_cast<char*>(aliasList + aAnswer.aliases.size() + 1);
        for (size_t i = 0; i < aAnswer.addresses.size(); ++i) {
            inet_pton(AF_INET, aAnswer.addresses[i].c_str(), bytes);
            addrList[i] = bytes;
            bytes += 4;
        }
        addrList[aAnswer.addresses.size()] = nullptr;
        for (size_t i = 0; i < aAnswer.aliases.size(); ++i) {
            strcpy(bytes, aAnswer.aliases[i].c_str());
            aliasList[i] = bytes;
            bytes += aAnswer.aliases[i].size() + 1;
        }
        aliasList[aAnswer.aliases.size()] = nullptr;
        strcpy(bytes, aName);
        aResult->h_name = bytes;
        aResult->h_aliases = aliasList;
        aResult->h_addrtype = AF_INET;
        aResult->h_length = 4;
        aResult->h_addr_list = addrList;
        *aOut = aResult;
        *aHErrno = 0;
        return 0;
    }

    std::mutex m_Mutex;
    std::condition_variable m_Cv;
    std::map<std::string, Answer> m_Answers;
    std::map<std::string, int> m_Calls;
    int m_nToHold = 0;
    int m_nHeld = 0;
    bool m_bOpen = true;
    int m_nInLookup = 0;  // guarded by InstanceMutex()
    pthread_t m_LastThread = pthread_t();
};

#endif
