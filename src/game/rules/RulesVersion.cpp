// The rules library's version, for diagnostics.
namespace rules {
const char* rulesVersion();
const char* rulesVersion() { return "1.0"; }
}  // namespace rules
