#pragma once

/// Registers every component type content may name, module by module.
void RegisterGameComponents();
