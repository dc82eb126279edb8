#pragma once
// Registers the reflected types and enumerations of the online layer. Safe to call more than once.

void RegisterOnlineTypes();
