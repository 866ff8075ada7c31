#pragma once
// The program's catalogues for the underfloor settings: manifolds from the valve catalogue,
// manifold cabinets from the underfloor system elements, constructions and the default system from
// the construction catalogue, and the construction and plates modules whose project parts the
// settings carry. Every look-up asks the module made last, so the catalogues may be installed
// before the modules exist; a missing module finds nothing.
void InstallUFSettingsCatalogues();
