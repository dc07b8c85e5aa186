#include "commands/command_chain.h"

CommandChain commandChain;

void CommandChain::release() {}
