// The HTTP client against the loopback promotion server: answers with their status
// and body, every way a request can fail, limits, and shutting down mid-flight.
#include <optional>

#include "support/NetFixture.h"

using engine::net::HttpClient;
using engine::net::HttpRequest;
using engine::net::HttpResponse;

// Every test goes through the one HttpClient::shared(), so a request or fault left over from one
// case would show up in the next.
class Http : public NetFixture {
protected:
    // Sends one GET and runs steps until it is answered.
    std::optional<HttpResponse> get(const std::string& url, HttpRequest settings = {}) {
        // Stays empty when runUntil gives up before the callback fires, so callers check the
        // optional before they read it.
        std::optional<HttpResponse> answer;
        // The settings are a copy: limits and timeout chosen by the caller survive, while any url,
        // tag or callback in them is overwritten.
        settings.url = url;
        settings.tag = "Get Response";
        settings.callback = [&answer](const HttpResponse& response) { answer = response; };
        HttpClient::shared().send(settings);
        EXPECT_FALSE(answer) << "answers come during a frame step, never inside send";
        runUntil([&] { return answer.has_value(); });
        return answer;
    }
};

TEST_F(Http, AnswersCarryStatusAndBodyAndFailuresCarryNone) {
    struct Case {
        const char* what;
        promo::Faults faults;
        std::string path;
        double transferTimeout;
        size_t bodyLimit;
        // Success means that a whole HTTP answer arrived, whatever its status: the 404 and 503
        // rows expect true. Only a transfer that broke off, timed out or grew too big expects
        // false, and then the status is 0.
        bool succeeded;
        int status;
        // False only means that the body is not compared, as for the garbage row, where any
        // content will do.
        bool bodyIsTheIndex;
    };
    const double usual = 10;
    // 1 MiB, so the row that asks for 2 MiB must overrun it. In the same way the stalled row cuts
    // the timeout to 0.5 s, while the 300 ms delay stays far below the usual 10 s.
    const size_t limit = 1024 * 1024;
    const Case cases[] = {
        {"200", {}, promo::kExitIndexPath, usual, limit, true, 200, true},
        {"404 for a path the server does not have", {}, "/fernwick_extra/nothing.txt", usual, limit, true, 404, false},
        {"a status the server chose", {.status = 503}, promo::kExitIndexPath, usual, limit, true, 503, false},
        {"slow but in time", {.delayMilliseconds = 300}, promo::kExitIndexPath, usual, limit, true, 200, true},
        {"stalled past the timeout", {.stall = true}, promo::kExitIndexPath, 0.5, limit, false, 0, false},
        {"over the body limit", {.oversizeBytes = 2 * 1024 * 1024}, promo::kExitIndexPath, usual, limit, false, 0, false},
        {"cut half way", {.truncate = true}, promo::kExitIndexPath, usual, limit, false, 0, false},
        {"garbage is still an answer", {.garbage = true}, promo::kExitIndexPath, usual, limit, true, 200, false},
    };
    promo::PromoServer& server = startServer();
    for (const Case& c : cases) {
        // One server serves all rows, so each row has to set its faults again, even when they are
        // empty.
        server.setFaults(c.faults);
        HttpRequest settings;
        settings.transferTimeoutSeconds = c.transferTimeout;
        settings.bodyLimit = c.bodyLimit;
        auto answer = get(server.baseUrl() + c.path, settings);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(answer->succeeded, c.succeeded) << c.what << ": " << answer->error;
        EXPECT_EQ(answer->status, c.status) << c.what;
        EXPECT_EQ(answer->tag, "Get Response") << c.what;
        if (c.bodyIsTheIndex) {
            EXPECT_EQ(answer->body, promo::builtInExitIndex(server.baseUrl())) << c.what;
        }
        // A cut or oversized transfer can have delivered bytes before it failed; none of them may
        // reach the callback.
        if (!c.succeeded) {
            EXPECT_TRUE(answer->body.empty()) << c.what;
        }
        EXPECT_FALSE(engine::Stage::instance().needsRealTime()) << c.what << ": nothing in flight any more";
    }
}

TEST_F(Http, OneByteOverTheLimitFails) {
    promo::PromoServer& server = startServer();
    std::string index = promo::builtInExitIndex(server.baseUrl());
    HttpRequest exact, under;
    // Limits are taken from the real body, so the edge is exact: for a body of N bytes, a limit of
    // N passes and N - 1 fails.
    exact.bodyLimit = index.size();
    under.bodyLimit = index.size() - 1;
    EXPECT_EQ(get(server.baseUrl() + promo::kExitIndexPath, exact)->status, 200);
    EXPECT_EQ(get(server.baseUrl() + promo::kExitIndexPath, under)->status, 0);
}

TEST_F(Http, RefusedDroppedAndNonWebAddressesFail) {
    promo::ServerOptions dropping;
    dropping.dropConnections = true;
    promo::PromoServer& dropper = startServer(dropping);
    // Addresses that can never be sent take the same path as network failures: get still expects
    // the callback in a later step, not an error from send.
    const std::string urls[] = {
        refusingAddress() + promo::kExitIndexPath,
        dropper.baseUrl() + promo::kExitIndexPath,
        "ftp://127.0.0.1/fernwick_extra/universal/back_exit.xml",
        "file:///etc/passwd",
        "",
        "http://127.0.0.1/with space",
    };
    for (const std::string& url : urls) {
        auto answer = get(url);
        ASSERT_TRUE(answer) << url;
        EXPECT_FALSE(answer->succeeded) << url;
        EXPECT_EQ(answer->status, 0) << url;
    }
    // The request did reach the server before the connection was dropped, and the client did not
    // try again by itself.
    EXPECT_EQ(dropper.requestCount(promo::kExitIndexPath), 1);
}

TEST_F(Http, RealTimeIsHeldWhileARequestIsInFlight) {
    promo::PromoServer& server = startServer({.faults = {.delayMilliseconds = 200}});
    bool answered = false;
    HttpClient::shared().send({.url = server.baseUrl() + promo::kPanelIndexPath,
                               .callback = [&answered](const HttpResponse&) { answered = true; }});
    // No step has run since send, so send itself must take the hold.
    EXPECT_TRUE(engine::Stage::instance().needsRealTime());
    runUntil([&] { return answered; });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(engine::Stage::instance().needsRealTime());
}

TEST_F(Http, ShutdownMidFlightCallsNobodyAndTheClientWorksAfterwards) {
    promo::PromoServer& server = startServer({.faults = {.stall = true}});
    int calls = 0;
    auto count = [&calls](const HttpResponse&) { ++calls; };
    HttpClient::shared().send({.url = server.baseUrl() + promo::kExitIndexPath, .callback = count});
    // Waits until the server has seen the request, so that shutdown interrupts a transfer really
    // under way.
    runUntil([&] { return server.requestCount(promo::kExitIndexPath) == 1; });
    HttpClient::shared().send({.url = "not a web address", .callback = count});  // a failure waiting for the next step
    HttpClient::shared().shutdown();
    EXPECT_EQ(HttpClient::shared().inFlight(), 0u);
    EXPECT_FALSE(engine::Stage::instance().needsRealTime());
    // The condition is never true, so this runs for the full 0.2 s and gives a late callback the
    // chance to raise the count.
    runUntil([] { return false; }, 0.2);
    EXPECT_EQ(calls, 0);

    // Without this the next request would stall too. The client needs no restart call after
    // shutdown: the next send is enough.
    server.setFaults({});
    auto answer = get(server.baseUrl() + promo::kExitIndexPath);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
}
