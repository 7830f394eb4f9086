// A loopback promotion server whose panel index picks the loading screen's variant and
// its "load" and "show" seconds (the built-in content otherwise), for playthroughs.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "PromoServer.h"
#include "support/TempDir.h"

// A promotion server whose panel index picks the loading screen's variant.
struct VariantServer {
    TempDir folder;
    std::unique_ptr<promo::PromoServer> server;

    bool start(int useCase, int load, int show, std::string& error) {
        if (!promo::writeBuiltInContent(folder.path(), error)) return false;
        std::filesystem::path index = std::filesystem::path(folder.path()) / std::string(promo::kPanelIndexPath).substr(1);
        std::ifstream in(index);
        std::stringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        // Both panel flags on: the main menu's promotion brings nothing in over its play
        // button (the records after the loading screen's stay as they are).
        const std::string builtIn = "panelOne=on|panelTwo=off|useCase=2|load=5|show=1|";
        size_t at = body.find(builtIn);
        if (at == std::string::npos) {
            error = "the built-in panel index has no loading-screen records";
            return false;
        }
        body.replace(at, builtIn.size(), "panelOne=on|panelTwo=on|useCase=" + std::to_string(useCase) +
                                             "|load=" + std::to_string(load) + "|show=" + std::to_string(show) + "|");
        std::ofstream(index, std::ios::binary | std::ios::trunc) << body;
        promo::ServerOptions options;
        options.folder = folder.path();
        options.lifetimeSeconds = 600;
        server = std::make_unique<promo::PromoServer>(options);
        return server->start(error);
    }
};
