#include "bridge/mainAd.h"

mainAd* mainAd::create() { return engine::createNode<mainAd>(); }
