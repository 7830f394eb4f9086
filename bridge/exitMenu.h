// The exit menu the hub, the activities and the photo scene add for the device back
// key. The exit panel and its promotion come with the ads work; for now the layer
// holds its place in the class chain and does nothing.
#pragma once

#include "bridge/loadAd.h"

class exitMenu : public loadAd {
public:
    static exitMenu* create();
    const char* className() const override { return "exitMenu"; }
};
