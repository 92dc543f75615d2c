// The engine layer's version, for diagnostics.
namespace engine {
const char* engineVersion();
const char* engineVersion() { return "1.0"; }
}  // namespace engine
