#pragma once

namespace rt {
class ClassRegistry;
}

// Binds the class names the layouts use to the application's classes.
class ApplicationClasses {
 public:
  static void bind(rt::ClassRegistry& registry);
};
