#pragma once
// The model clients' token estimates for one text and for a history.

#include <QList>
#include <QStringView>

#include "features/models/domain/message.hpp"

// The hosted services' estimate: 0 for blank text, else UTF-16 length / 4, rounded up.
int characterTokenCount(QStringView text);

// The local server's estimate: 0 for blank text, else the word-based estimate.
int wordTokenCount(QStringView text);

// The sum of count(content) over the history plus a fixed overhead per message.
int historyTokenCount(const QList<Message>& history, int (*count)(QStringView), int perMessage);
