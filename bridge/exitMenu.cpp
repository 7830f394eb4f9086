#include "bridge/exitMenu.h"

exitMenu* exitMenu::create() { return engine::createNode<exitMenu>(); }
