#include "core/locator/locatorsession.h"

#include "core/locator/udplocatortransport.h"

// Stand-in until the shared port lands: every transport opens its own socket.
class TLocatorSessionPrivate
{
public:
    TLocatorTransportFactory Factory;
};

TLocatorSession::TLocatorSession(TLocatorTransportFactory factory)
    : d(std::make_shared<TLocatorSessionPrivate>())
{
    d->Factory = std::move(factory);
}

TLocatorSession::~TLocatorSession() = default;

TLocatorTransportFactory TLocatorSession::TransportFactory() const
{
    auto factory = d->Factory;
    return [factory]() -> std::unique_ptr<ILocatorTransport> {
        if (factory)
            return factory();
        return std::make_unique<TUdpLocatorTransport>();
    };
}
