#pragma once

// Holds the online flag; nothing reads it yet, and there is nothing to set up.
class ConnectionManager {
 public:
  static inline bool isOnline = true;
  static void init() {}
};
