#pragma once
// The project template "Standard.zrg" that New opens: a project of every part as the layers hand
// them in, with the values of the source "Standard.tsv" entered into the parts' fields (one row per
// field: the module, the field and the value as the designer would type it), written by the
// project document itself.
#include <QString>

class TDM_Dat;

// The file name of the template in the catalogue data folder.
QString TemplateProjectFileName();

// Enters the values of the template source into the fields of a project's parts. Raises
// ECatalogueSource for an unknown module or field, a read-only field or a value the field does not
// keep.
void ApplyTemplateValues(const QString &sourceFolder, TDM_Dat &root);

// Writes the template into the target folder with a project of its own (the project layers'
// classes registered). Raises ECatalogueSource on a bad source or a file that cannot be written.
void WriteTemplateProject(const QString &sourceFolder, const QString &targetFolder);
