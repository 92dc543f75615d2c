/*
 * Makes the engine's type names known without their definitions, which keeps headers light and
 * lets them refer to each other without include cycles. A name from here is enough for pointers,
 * references and function declarations; code that creates an object, calls its members or derives
 * from it must include the defining header.
 */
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
// An enum class declared without a base has int beneath it, so the definition elsewhere must keep
// int too.
enum class ScrollDirection;

class Texture;
class TextureCache;
class SpriteFrame;
class SpriteFrameCache;
class Font;
struct PositionedGlyph;
struct TextLine;
struct TextLayoutRequest;
struct TextLayout;
struct GlyphBitmap;
struct FontConfig;
enum class TextHAlign;
enum class TextVAlign;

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
struct ContextAttributes;
enum class ResolutionPolicy;
class Files;
class Audio;
class Application;
enum class LanguageType;
class TimeSource;
class VirtualClock;
class HeadlessHost;

// Value is still incomplete at the two aliases below. Naming them is fine, but code that builds or
// reads such a container needs Value's full definition first.
class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;
class JsonDoc;
class JsonItem;

class RenderBackend;
class RenderContext;
struct Image;
struct FrameInfo;
struct QuadCmd;
struct GlyphRun;
struct LineCmd;
class LabelCompositor;
struct ComposedLabel;
class AudioBackend;
class WindowBackend;
struct HostEvents;
class NullRenderBackend;
struct DrawRecord;
class NullAudioBackend;
struct AudioCall;
class SdlRenderBackend;
class QuadCache;
class SdlWindowBackend;
class SdlAudioBackend;

}  // namespace engine
