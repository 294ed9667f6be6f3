/*
 * Checks the rules around the worker of the HTTP client: initialising it again succeeds with a
 * logged assertion, null events are refused, and the current worker comes and goes with the
 * client.
 */
#include "util/httpcli/HttpClientWorker.h"

#include <gtest/gtest.h>

#include "h/httpcli/IHttpClient.h"
#include "support/LogCapture.h"

TEST(HttpClientWorker, InitAsyncOnAnInitialisedWorkerAssertsAndSucceeds) {
    ISiteClient* site = nullptr;
    ASSERT_EQ(0, IHttpClient::Instance()->InitSite("http://127.0.0.1:1/", site));
    LogCapture log;
    EXPECT_EQ(0, CHttpClientWorker::GetCurrent()->InitAsync());
    EXPECT_TRUE(log.ErrorHas("Assert failed: !m_bInit"));
    IHttpClient::Instance()->CloseAllSites();
    // CloseAllSites leaves the caller's own reference in place, so it is dropped separately.
    site->ReleaseReference();
}

TEST(HttpClientWorker, PostingANullEventIsRefused) {
    // Never initialised, so the argument check has to answer without a running thread.
    CHttpClientWorker worker;
    EXPECT_EQ(RT_ERROR_INVALID_ARG, worker.PostEvent2Worker(nullptr));
    EXPECT_EQ(RT_ERROR_INVALID_ARG, worker.PostEvent2Caller(nullptr));
}

TEST(HttpClientWorker, TheClientsWorkerIsCurrentUntilTheClientGoes) {
    IHttpClient::Instance();
    CHttpClientWorker* worker = CHttpClientWorker::GetCurrent();
    ASSERT_NE(nullptr, worker);
    CHttpClientWorker other;
    EXPECT_EQ(worker, CHttpClientWorker::GetCurrent()) << "a worker of its own is not current";
    IHttpClient::Destroy();
    EXPECT_EQ(nullptr, CHttpClientWorker::GetCurrent());
}
