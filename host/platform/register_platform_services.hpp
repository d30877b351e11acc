#pragma once
// Registers this host's platform services, in their fixed order: file
// panels, usage analytics (events, then set-up), on-device inference, secure
// key storage, package information, standard directories, URL opening.

class PlatformRegistry;

void registerPlatformServices(PlatformRegistry& registry);
