// The main menu's promotion layer (panels, privacy notice, back key on the main menu).
// Its panels come with the promotion work; for now the layer holds its place in the
// class chain and does nothing.
#pragma once

#include "bridge/loadAd.h"

class mainAd : public loadAd {
public:
    static mainAd* create();
    const char* className() const override { return "mainAd"; }
};
