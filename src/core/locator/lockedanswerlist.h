#pragma once

#include "core/locator/answerlist.h"

#include <QMutex>

#include <functional>

// The answers of one command run, shared between the thread that collects them and the thread
// that reads them. One lock guards every append, every search and a whole delivery, so a
// receiver never sees the list change under it.
class TLockedAnswerList
{
public:
    void Append(std::unique_ptr<TLocatorAnswer> answer);

    // Whether some answer carries `tag` (compared on its low 16 bits).
    bool HasTag(quint16 tag) const;
    // Whether some answer names `address` as its Source.
    bool HasAnswerFrom(quint64 address) const;

    // Hands the whole list to `receiver` under the lock; the lock is released also when the
    // receiver throws.
    void Deliver(const std::function<void(const TAnswerList &)> &receiver) const;

    qsizetype Count() const;

private:
    mutable QMutex m_mutex;
    TAnswerList m_answers;
};
