#include "commands/command_chain.h"

CommandChain commandChain;
