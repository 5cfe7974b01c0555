#pragma once

#include "app/buildversion.h"

#include <QString>

// The version of this build, in three whole parts; the build takes them from the project's version.
struct ProgramVersion
{
    int majorPart = TAVRIN_VERSION_MAJOR;
    int minorPart = TAVRIN_VERSION_MINOR;
    int revisionPart = TAVRIN_VERSION_PATCH;
};

// The parts as plain decimal numbers joined by ".": "0.1.4".
QString versionText(const ProgramVersion &version = {});
