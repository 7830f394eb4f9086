// Fixture for the network tests: a clean engine, a loopback promotion server of the
// test's own (bounded lifetime), and a way to run frame steps until something has
// happened, paced by the wall clock the way the host paces them while the network
// holds real time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "PromoServer.h"
#include "engine/net/HttpClient.h"
#include "support/EngineTest.h"

class NetFixture : public EngineTest {
protected:
    void TearDown() override {
        engine::net::HttpClient::shared().shutdown();
        servers_.clear();
        EngineTest::TearDown();
    }

    // A server that lives for the test (it outlives a slow machine's run; the test stops
    // it); its faults may change later.
    promo::PromoServer& startServer(promo::ServerOptions options = {}) {
        options.lifetimeSeconds = 600;
        auto server = std::make_unique<promo::PromoServer>(options);
        std::string error;
        EXPECT_TRUE(server->start(error)) << error;
        servers_.push_back(std::move(server));
        return *servers_.back();
    }

    // An address where nothing listens: a server that was started and stopped.
    std::string refusingAddress() {
        promo::PromoServer server(promo::ServerOptions{});
        std::string error;
        EXPECT_TRUE(server.start(error)) << error;
        std::string base = server.baseUrl();
        server.stop();
        return base;
    }

    // Steps (about 2 ms of wall clock each) until `done` or `seconds` of wall clock
    // have passed; returns the wall-clock seconds it took.
    static double runUntil(const std::function<bool()>& done, double seconds = 60) {
        auto start = std::chrono::steady_clock::now();
        auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
        while (!done() && elapsed() < seconds) {
            engine::Stage::instance().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return elapsed();
    }

private:
    std::vector<std::unique_ptr<promo::PromoServer>> servers_;
};
