#pragma once
// Start-up of the tables: registers the stream classes of the table view formats.
void RegisterTablesClasses();
