#pragma once
#include "platform/db/db.h"

namespace kelba::server {
// A failure of our own (not the provider's), shown with its Spanish text.
inline db::ProviderError errorPropio(const QString& texto) { return {-1, texto, QStringLiteral("kelba"), {}, 0}; }
}  // namespace kelba::server
