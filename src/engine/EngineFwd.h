#pragma once
// Forward declarations of the engine's classes, so headers can name them without including them.
#include <map>
#include <string>
#include <vector>

namespace engine {

struct Vec2;
struct Size;
struct Rect;
struct Affine;
struct Color3B;
struct Color4B;
struct Color4F;

class RefCounted;
template <class T>
class RefPtr;
class AutoreleasePool;

class Node;
class Scene;
class Layer;
class Sprite;
class NineSliceSprite;
class ClippingNode;
class DrawNode;
class Label;
class MenuItem;
class SpriteMenuItem;
class Menu;
class ScrollView;

class Texture;
class TextureCache;
class SpriteFrame;
class SpriteFrameCache;
class Font;
struct PositionedGlyph;
struct TextLine;

class Action;
class TimedAction;
class MoveTo;
class ScaleTo;
class FadeTo;
class Delay;
class Call;
class RemoveFromParent;
class Sequence;
class ActionManager;
class Scheduler;

class Touch;
class Event;
class Listener;
class TouchListener;
class KeyboardListener;
class InputDispatcher;
enum class KeyCode;
enum class TouchPhase;

class Director;
class View;
class Files;
class Audio;
class Application;
class TimeSource;
class VirtualClock;
class HeadlessHost;

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;
class JsonDoc;
class JsonItem;

class RenderBackend;
class RenderContext;
class AudioBackend;
class WindowBackend;
class NullRenderBackend;
class NullAudioBackend;

}  // namespace engine
