#pragma once
// navigation/RegisterNavigationComponents.h — makes the framework's component types nameable in
// scene files. Call once at start-up.
namespace TarvoNavigation {

void RegisterNavigationComponents();

}  // namespace TarvoNavigation
