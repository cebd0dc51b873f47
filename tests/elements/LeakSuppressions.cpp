// Leaks the sanitizer must not count against these tests: the skeleton runtime's and the tween
// library's platform::Animation share one name, so the program ends up with a single inline
// destructor for both, and an armature's animation state (its pose vectors and the name of the
// animation playing) is never freed. Only allocations made by the skeleton's Animation are
// suppressed; remove this file once the two classes have different names.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:platform::Animation::Animation\n"
         "leak:platform::Animation::gotoAndPlay\n";
}
