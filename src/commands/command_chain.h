#pragma once

// The chain of file commands. So far it holds nothing.
class CommandChain {
 public:
  // Frees the chain's lists and pipes (library shutdown).
  void release();
};
extern CommandChain commandChain;
