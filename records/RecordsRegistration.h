#pragma once
// Start-up of the records, fields and view formats: the stored view-format classes and the
// records unit's state. Called once, after the object library (see app/Startup.h).
void RegisterRecordsClasses();
