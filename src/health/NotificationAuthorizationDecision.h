#pragma once

// The last known answer on notification permission, as the reminder settings read it.
enum class NotificationAuthorizationDecision
{
    granted,
    notDetermined,
    denied,
    unknown
};
