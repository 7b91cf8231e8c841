#pragma once

/// Registers the component types of this module that content may name.
void RegisterActorComponents();
