#pragma once
// The program's catalogues for the radiator settings and the room groups: connecting pipes from the
// pipe catalogue, valves and manifolds from the valve catalogue, manifold cabinets from the
// underfloor system elements. Every look-up asks the module made last, so the catalogues may be
// installed before the modules exist; a missing module finds nothing.
void InstallSettingsCatalogues();
