#pragma once

#include "core/site/site.h"

#include <QString>

#include <optional>

struct TSiteOrListLoad
{
    TSite Site;
    std::optional<QString> Error;
    std::optional<QString> Notice; // a damaged site opened from its backup
};

// A site file or a saved list, whichever the file is, as a site to compare a scan with.
TSiteOrListLoad LoadSiteOrList(const QString &path);
