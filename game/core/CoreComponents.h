#pragma once

/// Registers every component type content may name, module by module.
void RegisterGameComponents();

void RegisterCoreComponents();
void RegisterDataComponents();
void RegisterStageComponents();
void RegisterActorComponents();
void RegisterBaseRoomComponents();
void RegisterUIComponents();
void RegisterServiceComponents();
