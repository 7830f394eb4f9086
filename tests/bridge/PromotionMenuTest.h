// Fixture for the exit menu and the main menu's promotion layer: the game's data, a
// fresh settings store, a trace and the script player's fingers (ActivityTest), a
// loopback promotion server of the test's own, and the promotion state a launch
// leaves behind, got the real way (Promotion against that server) or as the splash
// leaves it offline.
#pragma once

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "PromoServer.h"
#include "Pictures.h"
#include "activities/ActivityTest.h"
#include "app/SettingsKeys.h"
#include "bridge/Promotion.h"
#include "bridge/PromotionIndex.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "services/Animations.h"
#include "support/GrownUp.h"

class PromotionMenuTest : public ActivityTest {
protected:
    void SetUp() override {
        ActivityTest::SetUp();
        freshLaunch();
    }
    void TearDown() override {
        engine::net::HttpClient::shared().shutdown();
        Promotion::destroyInstance();
        Promotion::setServerAddress("");
        servers_.clear();
        ActivityTest::TearDown();
    }

    // A new launch: no scene, no listener, no promotion yet, and the promotion keys as
    // the splash writes them before it starts the downloads (nothing known).
    void freshLaunch() {
        engine::net::HttpClient::shared().shutdown();
        engine::EventDispatcher::instance().reset();
        engine::Stage::instance().reset();
        engine::TextureCache::instance().removeAllTextures();
        Promotion::destroyInstance();
        Promotion::setServerAddress("");
        namespace keys = app::keys;
        auto& settings = engine::Settings::instance();
        for (const keys::KeyInfo& key : keys::table) {
            if (key.resetBy != keys::ResetBy::Splash) continue;
            if (key.type == keys::KeyType::String) settings.setString(key.name, std::string(key.startText));
            else settings.setBool(key.name, key.startNumber != 0);
        }
        settings.setBool(keys::laodingImages, false);
        for (const char* file : {"exitImage.png", "adImage.png", "newImage.png"}) std::remove(dir_.file(file).c_str());
    }

    // A loopback server for this test (it outlives a slow machine's run; the test stops
    // it), which the promotion asks from now on.
    promo::PromoServer& serve(promo::ServerOptions options = {}) {
        options.lifetimeSeconds = 600;
        servers_.push_back(std::make_unique<promo::PromoServer>(options));
        std::string error;
        EXPECT_TRUE(servers_.back()->start(error)) << error;
        Promotion::setServerAddress(servers_.back()->baseUrl());
        return *servers_.back();
    }
    // A server of the built-in content with the file at `path` replaced by `body`
    // ("{base}" in an index becomes the server's address), served from a folder.
    promo::PromoServer& serveWithFile(const char* path, const std::string& body) {
        std::string folder = content_.path(), error;
        EXPECT_TRUE(promo::writeBuiltInContent(folder, error)) << error;
        content_.write(std::string(path).substr(1), body);
        return serve({.folder = folder});
    }
    // The same with the picture at `path` replaced by a PNG of width x height.
    promo::PromoServer& serveWithPicture(const char* path, int width, int height) {
        std::string pixels(size_t(width) * size_t(height) * 4, '\0');
        for (size_t i = 0; i < pixels.size(); i += 4) pixels.replace(i, 4, "\x80\xc0\xff\xff", 4);
        return serveWithFile(path, promo::encodePng(width, height, pixels));
    }

    // Runs the promotion's downloads as the splash starts them, until the pictures of
    // `wanted` are on the device and nothing more is on its way.
    enum Pictures { ExitPicture = 1, PanelPicture = 2, ThumbnailPicture = 4, AllPictures = 7 };
    void downloadPromotion(int wanted = AllPictures) {
        namespace keys = app::keys;
        Promotion::instance()->callForLinks();
        auto& settings = engine::Settings::instance();
        bool done = stepUntil([&settings, wanted] {
            auto there = [&settings, wanted](int picture, std::string_view key) {
                return !(wanted & picture) || settings.getBool(key, false);
            };
            return there(ExitPicture, keys::downloadExitImageComplete) &&
                   there(PanelPicture, keys::downloadAdImageComplete) &&
                   there(ThumbnailPicture, keys::downloadThumbImageComplete) &&
                   !engine::Stage::instance().needsRealTime();
        });
        ASSERT_TRUE(done) << "the promotion did not download its pictures";
    }

    // Steps until `done`, each step about 2 ms of wall clock (the network's answers come
    // in real time); false when `seconds` of wall clock passed first (a bound for a
    // loopback answer that never comes, however busy the machine).
    static bool stepUntil(const std::function<bool()>& done, double seconds = 60) {
        auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds) return false;
            engine::Stage::instance().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Steps until nothing waits on the network any more.
    static void settleNetwork() {
        stepUntil([] { return !engine::Stage::instance().needsRealTime(); });
        steps(1);
    }

    // A running scene with one plain layer and, on it, a menu of one button: the kind of
    // scene an exit menu serves.
    engine::Layer* runHostScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        layer->setName("hostLayer");
        scene->addChild(layer);
        hostMenu = engine::Menu::create({engine::MenuItemImage::create("home.png", "home.png", [](engine::MenuItem*) {})});
        hostMenu->setName("hostMenu");
        layer->addChild(hostMenu, 4);
        start(scene);
        return layer;
    }

    static bool gateOpen() { return Animations::isSceneTouchEnable(); }
    // The one place a test answers the exit popup's "yes" or taps a link to a store or
    // web page (a store app, "rate us", the thumbnail, the privacy link), the grown-up
    // check that stands before either passed. The halves are apart for a test that
    // looks between the tap and the check.
    static void sayYes() { play("tap @yes\n"); passTheGrownUpCheck(); }
    static void tapLink(const std::string& target) { play("tap " + target + "\n"); passTheGrownUpCheck(); }
    static void passTheGrownUpCheck() { play(kPassGrownUpCheck); }
    // Every value written to `key` so far, in order, as the trace shows them.
    std::vector<std::string> writesOf(const std::string& key) const {
        std::vector<std::string> names = field("setting", "key"), values = field("setting", "value"), out;
        for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
            if (names[i] == key) out.push_back(values[i]);
        }
        return out;
    }
    // The store page of an id, as the trace shows it opened.
    static std::string storePage(const std::string& id) { return "market://details?id=" + id; }
    static std::array<std::string, 4> builtInExitIds(const promo::PromoServer& server) {
        return bridge::parseExitIndex(promo::builtInExitIndex(server.baseUrl()))->exitStoreIds;
    }

    engine::Menu* hostMenu = nullptr;  // not owned

private:
    std::vector<std::unique_ptr<promo::PromoServer>> servers_;
    TempDir content_;
};
