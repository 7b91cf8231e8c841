#pragma once

/// Registers every component type content may name, module by module, and
/// links the modules to what the ones above them provide.
void RegisterGameComponents();
