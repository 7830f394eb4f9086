// Fixture for the bridge tests: a clean engine, a settings store in a fresh folder, a
// Java side that records what it is sent, a trace file to read log lines back from,
// and a running scene to hang callback targets on.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bridge/NDKHelper.h"
#include "engine/base/Log.h"
#include "engine/platform/JavaChannel.h"
#include "engine/platform/WindowMetrics.h"
#include "engine/store/Settings.h"
#include "support/EngineTest.h"
#include "support/TempDir.h"

// Stands in for the Java side: keeps every text it is handed.
class RecordingChannel : public engine::JavaChannel {
public:
    explicit RecordingChannel(std::vector<std::string>& sink) : sink_(sink) {}
    void send(const std::string& json) override { sink_.push_back(json); }

private:
    std::vector<std::string>& sink_;
};

class BridgeFixture : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Settings::instance().reset();
        engine::Settings::instance().open(dir.path());
        engine::JavaChannel::install(std::make_unique<RecordingChannel>(sent));
        bridge::NDKHelper::removeAllSelectors();
        bridge::NDKHelper::connectToJavaChannel();
        engine::WindowMetrics::setPixelSize(960, 640);
        ASSERT_TRUE(engine::Trace::open(dir.file("trace.jsonl")));
        scene = runEmptyScene();
    }
    void TearDown() override {
        bridge::NDKHelper::removeAllSelectors();
        engine::JavaChannel::install(nullptr);
        engine::JavaChannel::setReceiver(nullptr);
        engine::Trace::close();
        engine::WindowMetrics::setPixelSize(960, 640);
        EngineTest::TearDown();
        engine::Settings::instance().reset();
    }

    // The texts of the `log` events written so far.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        std::ifstream in(dir.file("trace.jsonl"));
        std::string line;
        const std::string marker = "\"ev\": \"log\", \"text\": \"";
        while (std::getline(in, line)) {
            size_t at = line.find(marker);
            if (at == std::string::npos) continue;
            std::string text = line.substr(at + marker.size());
            text.resize(text.size() - 2);  // the closing quote and brace
            lines.push_back(text);
        }
        return lines;
    }

    TempDir dir;
    std::vector<std::string> sent;
    engine::Scene* scene = nullptr;  // owned by the stage
};
