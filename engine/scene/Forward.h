// The scene module's classes by name only, for headers that point at nodes without
// needing their definitions (the .cpp includes the class's own header).
#pragma once

namespace engine {

class BoneNode;
class ButtonWidget;
class GridWave;
class Label;
class Layer;
class Menu;
class MenuItem;
class MenuItemImage;
class Node;
class ProgressBar;
class Scene;
class SkeletonNode;
class Sprite;

}  // namespace engine
