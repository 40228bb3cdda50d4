<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TAboutLink</name>
    <message>
        <source>Link: Enter opens it</source>
        <translation>Link: Die Eingabetaste öffnet ihn</translation>
    </message>
</context>
<context>
    <name>TBulkPreviewModel</name>
    <message>
        <source>ok</source>
        <translation>ok</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfung</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Ergebnis</translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>Properties</source>
        <translation>Eigenschaften</translation>
    </message>
    <message>
        <source> Use the following IP Address </source>
        <translation> Folgende IP-Adresse verwenden </translation>
    </message>
    <message>
        <source>DHCP :</source>
        <translation>DHCP :</translation>
    </message>
    <message>
        <source>IP Address :</source>
        <translation>IP-Adresse :</translation>
    </message>
    <message>
        <source>Subnet Mask :</source>
        <translation>Subnetzmaske :</translation>
    </message>
    <message>
        <source>Gateway :</source>
        <translation>Gateway :</translation>
    </message>
    <message>
        <source>DNS1 :</source>
        <translation>DNS1 :</translation>
    </message>
    <message>
        <source>DNS2 :</source>
        <translation>DNS2 :</translation>
    </message>
    <message>
        <source> Version </source>
        <translation> Version </translation>
    </message>
    <message>
        <source>Version :</source>
        <translation>Version :</translation>
    </message>
    <message>
        <source> Configuration </source>
        <translation> Konfiguration </translation>
    </message>
    <message>
        <source>Lumiro authorized :</source>
        <translation>Lumiro autorisiert :</translation>
    </message>
    <message>
        <source>HTTPS Access :</source>
        <translation>HTTPS-Zugriff :</translation>
    </message>
    <message>
        <source>HTTP Access :</source>
        <translation>HTTP-Zugriff :</translation>
    </message>
    <message>
        <source>HTTP Port Number :</source>
        <translation>HTTP-Portnummer :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Whether the device takes its address from a DHCP server</source>
        <translation>Ob das Gerät seine Adresse von einem DHCP-Server bezieht</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>The device&apos;s firmware version</source>
        <translation>Die Firmware-Version des Geräts</translation>
    </message>
    <message>
        <source>Lumiro authorized</source>
        <translation>Lumiro erlaubt</translation>
    </message>
    <message>
        <source>HTTPS Access</source>
        <translation>HTTPS-Zugriff</translation>
    </message>
    <message>
        <source>HTTP Access</source>
        <translation>HTTP-Zugriff</translation>
    </message>
    <message>
        <source>HTTP Port Number</source>
        <translation>HTTP-Portnummer</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>DNS1</source>
        <translation>DNS1</translation>
    </message>
    <message>
        <source>DNS2</source>
        <translation>DNS2</translation>
    </message>
</context>
<context>
    <name>TConfigureDevicesForm</name>
    <message>
        <source>Configure devices</source>
        <translation>Geräte konfigurieren</translation>
    </message>
    <message>
        <source> Settings for every selected device </source>
        <translation> Einstellungen für jedes ausgewählte Gerät </translation>
    </message>
    <message>
        <source>First IP address :</source>
        <translation>Erste IP-Adresse :</translation>
    </message>
    <message>
        <source>leave unchanged</source>
        <translation>nicht ändern</translation>
    </message>
    <message>
        <source>Subnet mask :</source>
        <translation>Subnetzmaske :</translation>
    </message>
    <message>
        <source>Gateway :</source>
        <translation>Gateway :</translation>
    </message>
    <message>
        <source>DNS 1 :</source>
        <translation>DNS 1 :</translation>
    </message>
    <message>
        <source>DNS 2 :</source>
        <translation>DNS 2 :</translation>
    </message>
    <message>
        <source>DHCP :</source>
        <translation>DHCP :</translation>
    </message>
    <message>
        <source>Leave unchanged</source>
        <translation>Nicht ändern</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>HTTP port :</source>
        <translation>HTTP-Port :</translation>
    </message>
    <message>
        <source>Access :</source>
        <translation>Zugriff :</translation>
    </message>
    <message>
        <source>HTTP</source>
        <translation>HTTP</translation>
    </message>
    <message>
        <source>HTTPS</source>
        <translation>HTTPS</translation>
    </message>
    <message>
        <source>Preview (the IP address counts up in the grid&apos;s order) :</source>
        <translation>Vorschau (die IP-Adresse wird in der Reihenfolge der Tabelle hochgezählt) :</translation>
    </message>
    <message>
        <source>Save Report...</source>
        <translation>Bericht speichern...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Anwenden</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>The outcomes of the devices are not saved. Save the report first?</source>
        <translation>Die Ergebnisse der Geräte sind nicht gespeichert. Zuerst den Bericht speichern?</translation>
    </message>
    <message>
        <source>Configure devices (%1)</source>
        <translation>Geräte konfigurieren (%1)</translation>
    </message>
    <message>
        <source>First IP address</source>
        <translation>Erste IP-Adresse</translation>
    </message>
    <message>
        <source>Subnet mask</source>
        <translation>Subnetzmaske</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Gateway</translation>
    </message>
    <message>
        <source>DNS 1</source>
        <translation>DNS 1</translation>
    </message>
    <message>
        <source>DNS 2</source>
        <translation>DNS 2</translation>
    </message>
    <message>
        <source>Stopping: nothing more is sent; confirming the settings sent...</source>
        <translation>Wird angehalten: Es wird nichts mehr gesendet; die gesendeten Einstellungen werden bestätigt...</translation>
    </message>
    <message>
        <source>Sending the settings and scanning to confirm them...</source>
        <translation>Die Einstellungen werden gesendet und per Scan bestätigt...</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n devices Applied in %2 s.</source>
        <translation>
            <numerusform>%1 von %n Gerät in %2 s Übernommen.</numerusform>
            <numerusform>%1 von %n Geräten in %2 s Übernommen.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a setting to change.</source>
        <translation>Wählen Sie eine zu ändernde Einstellung.</translation>
    </message>
    <message>
        <source>Apply is refused while %1 of the devices are flagged.</source>
        <translation>Anwenden ist gesperrt, solange %1 der Geräte beanstandet sind.</translation>
    </message>
    <message numerus="yes">
        <source>Ready: %n devices.</source>
        <translation>
            <numerusform>Bereit: %n Gerät.</numerusform>
            <numerusform>Bereit: %n Geräte.</numerusform>
        </translation>
    </message>
    <message>
        <source>First IP address: leave unchanged</source>
        <translation>Erste IP-Adresse: unverändert lassen</translation>
    </message>
    <message>
        <source>Subnet mask: leave unchanged</source>
        <translation>Subnetzmaske: unverändert lassen</translation>
    </message>
    <message>
        <source>Gateway: leave unchanged</source>
        <translation>Gateway: unverändert lassen</translation>
    </message>
    <message>
        <source>DNS 1: leave unchanged</source>
        <translation>DNS 1: unverändert lassen</translation>
    </message>
    <message>
        <source>DNS 2: leave unchanged</source>
        <translation>DNS 2: unverändert lassen</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>HTTP port</source>
        <translation>HTTP-Port</translation>
    </message>
    <message>
        <source>HTTP port: leave unchanged</source>
        <translation>HTTP-Port: unverändert lassen</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Zugriff</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>The settings each selected device will get, in the grid&apos;s order</source>
        <translation>Die Einstellungen, die jedes ausgewählte Gerät erhält, in der Reihenfolge der Tabelle</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TCoreText</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Wird gesendet</translation>
    </message>
    <message>
        <source>Waiting end of programming</source>
        <translation>Warten auf Ende der Programmierung</translation>
    </message>
    <message>
        <source>Restarting</source>
        <translation>Startet neu</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Übersprungen</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Verifiziert</translation>
    </message>
    <message>
        <source>Unexpected version</source>
        <translation>Unerwartete Version</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Wieder da</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>Not seen again</source>
        <translation>Nicht wieder gesehen</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Fehlgeschlagen</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Gesendet</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>Nicht gestartet</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>Übernommen</translation>
    </message>
    <message>
        <source>Not confirmed</source>
        <translation>Nicht bestätigt</translation>
    </message>
    <message>
        <source>Confirming</source>
        <translation>Wird bestätigt</translation>
    </message>
    <message>
        <source>Replaced</source>
        <translation>Ersetzt</translation>
    </message>
    <message>
        <source>Address conflict</source>
        <translation>Adresskonflikt</translation>
    </message>
    <message>
        <source>MAC Address already in use!</source>
        <translation>MAC-Adresse bereits verwendet!</translation>
    </message>
    <message>
        <source>Device not responding</source>
        <translation>Gerät antwortet nicht</translation>
    </message>
    <message>
        <source>File %s not found!</source>
        <translation>Datei %s nicht gefunden!</translation>
    </message>
    <message>
        <source>Transfert Error: %s</source>
        <translation>Übertragungsfehler: %s</translation>
    </message>
    <message>
        <source>Connection Error: %s</source>
        <translation>Verbindungsfehler: %s</translation>
    </message>
    <message>
        <source>%s : Logins must be different!</source>
        <translation>%s : Die Anmeldungen müssen verschieden sein!</translation>
    </message>
    <message>
        <source>Verify Error</source>
        <translation>Verifizierungsfehler</translation>
    </message>
    <message>
        <source>Config file not compatible with destination device</source>
        <translation>Konfigurationsdatei nicht mit dem Zielgerät kompatibel</translation>
    </message>
    <message>
        <source>File must be *.image.bin or *.rom.bin</source>
        <translation>Datei muss *.image.bin oder *.rom.bin sein</translation>
    </message>
    <message>
        <source>File must be *.bin</source>
        <translation>Datei muss *.bin sein</translation>
    </message>
    <message>
        <source>File must be *.bin or *.cfg</source>
        <translation>Datei muss *.bin oder *.cfg sein</translation>
    </message>
    <message>
        <source>File must be *.zip or *.gz</source>
        <translation>Datei muss *.zip oder *.gz sein</translation>
    </message>
    <message>
        <source>No file chosen.</source>
        <translation>Keine Datei gewählt.</translation>
    </message>
    <message>
        <source>The run was stopped before its turn.</source>
        <translation>Der Lauf wurde angehalten, bevor dieses Gerät an der Reihe war.</translation>
    </message>
    <message>
        <source>Not verified: the run was cancelled.</source>
        <translation>Nicht verifiziert: Der Lauf wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The upload could not be started.</source>
        <translation>Der Upload konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Not verified after the restart.</source>
        <translation>Nach dem Neustart nicht verifiziert.</translation>
    </message>
    <message>
        <source>CAUTION: You selected the function to update the firmware.<byte value="xd"/>
By updating your firmware, your are taking a risk of flash failure.<byte value="xd"/>
<byte value="xd"/>
If your firmware is working stable, and there are no major bugs<byte value="xd"/>
that had been fixed by a later revision, we recommend that you<byte value="xd"/>
DO NOT try to upgrade your current version.</source>
        <translation>ACHTUNG: Sie haben die Funktion zum Aktualisieren der Firmware gewählt.<byte value="xd"/>
Beim Aktualisieren der Firmware gehen Sie das Risiko eines Flash-Fehlers ein.<byte value="xd"/>
<byte value="xd"/>
Wenn Ihre Firmware stabil läuft und keine größeren Fehler enthält,<byte value="xd"/>
die in einer späteren Version behoben wurden, empfehlen wir Ihnen,<byte value="xd"/>
Ihre aktuelle Version NICHT zu aktualisieren.</translation>
    </message>
</context>
<context>
    <name>TDeviceActions</name>
    <message>
        <source>Properties, or select them all and press F7 for Configure devices</source>
        <translation>Eigenschaften, oder alle auswählen und F7 für Geräte konfigurieren drücken</translation>
    </message>
    <message>
        <source>The Dropbear start</source>
        <translation>Der Dropbear-Start</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>An upload</source>
        <translation>Ein Upload</translation>
    </message>
</context>
<context>
    <name>TDeviceTableModel</name>
    <message>
        <source>%1: %2 devices answer from %3</source>
        <translation>%1: %2 Geräte antworten unter %3</translation>
    </message>
    <message>
        <source>Not answering</source>
        <translation>Antwortet nicht</translation>
    </message>
    <message>
        <source>Not answering: %1</source>
        <translation>Antwortet nicht: %1</translation>
    </message>
</context>
<context>
    <name>TErrorBox</name>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>TFileNameEdit</name>
    <message>
        <source>Browse</source>
        <translation>Durchsuchen</translation>
    </message>
    <message>
        <source>Browse for %1</source>
        <translation>%1 durchsuchen</translation>
    </message>
</context>
<context>
    <name>TFleetTableModel</name>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Firmware before</source>
        <translation>Firmware vorher</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Firmware after</source>
        <translation>Firmware nachher</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source> About ...</source>
        <translation> Info ...</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Could not open %1 in the web browser.</source>
        <translation>%1 konnte nicht im Webbrowser geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scannen</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Konfigurieren</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message>
        <source>Administration</source>
        <translation>Administration</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message>
        <source>Print MAC Address</source>
        <translation>MAC-Adresse drucken</translation>
    </message>
    <message>
        <source>Start Dropbear</source>
        <translation>Dropbear starten</translation>
    </message>
    <message>
        <source>Save List As...</source>
        <translation>Liste speichern unter...</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Show only the devices whose name, type or addresses hold this text</source>
        <translation>Nur die Geräte anzeigen, deren Name, Typ oder Adressen diesen Text enthalten</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Hinweis</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>The devices found by the last scan, one a row</source>
        <translation>Die beim letzten Scan gefundenen Geräte, eines pro Zeile</translation>
    </message>
</context>
<context>
    <name>TFormWarning</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Zurück</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
</context>
<context>
    <name>THistoryDialog</name>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>&amp;Device:</source>
        <translation>&amp;Gerät:</translation>
    </message>
    <message>
        <source>Show only what was done to or seen of this device</source>
        <translation>Nur anzeigen, was an diesem Gerät getan oder von ihm gesehen wurde</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Ereignisse</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Techniker</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Art</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Zusammenfassung</translation>
    </message>
    <message>
        <source>Dialog buttons</source>
        <translation>Dialogschaltflächen</translation>
    </message>
    <message>
        <source>All devices</source>
        <translation>Alle Geräte</translation>
    </message>
</context>
<context>
    <name>TIPEdit</name>
    <message>
        <source>%1 is not a valid entry. Please specify a value between 0 and 255 for this field.</source>
        <translation>%1 ist kein gültiger Eintrag. Bitte geben Sie für dieses Feld einen Wert zwischen 0 und 255 an.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>%1, part %2 of %3</source>
        <translation>%1, Teil %2 von %3</translation>
    </message>
</context>
<context>
    <name>TLabelPrinter</name>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>der Ordner &quot;%1&quot; existiert nicht</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; cannot start the label.</source>
        <translation>Der Drucker &quot;%1&quot; kann das Etikett nicht beginnen.</translation>
    </message>
    <message>
        <source>The print job of the label was aborted.</source>
        <translation>Der Druckauftrag des Etiketts wurde abgebrochen.</translation>
    </message>
    <message>
        <source>The label could not be sent to the printer &quot;%1&quot;.</source>
        <translation>Das Etikett konnte nicht an den Drucker &quot;%1&quot; gesendet werden.</translation>
    </message>
    <message>
        <source>No printer is installed: the label cannot be printed.</source>
        <translation>Kein Drucker installiert: Das Etikett kann nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>No default printer is set: the label cannot be printed.</source>
        <translation>Kein Standarddrucker festgelegt: Das Etikett kann nicht gedruckt werden.</translation>
    </message>
    <message>
        <source>The PDF &quot;%1&quot; cannot be written: %2</source>
        <translation>Die PDF-Datei &quot;%1&quot; kann nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Options</source>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>MAC File</source>
        <translation>MAC-Datei</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>The language changes at the next start.</source>
        <translation>Die Sprache wechselt beim nächsten Start.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>System</source>
        <translation>System</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Techniker</translation>
    </message>
    <message>
        <source>The name recorded with every change made at a site, and printed on its report</source>
        <translation>Der Name, der bei jeder Änderung an einem Standort festgehalten und in seinem Bericht gedruckt wird</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>MAC-Adresse</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Standort</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Einstellung</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>Replacement</source>
        <translation>Ersatz</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Replace %1</source>
        <translation>%1 ersetzen</translation>
    </message>
    <message>
        <source>%1 (%2, %3) at %4 is replaced by:</source>
        <translation>%1 (%2, %3) unter %4 wird ersetzt durch:</translation>
    </message>
    <message>
        <source>remembered</source>
        <translation>bekannt</translation>
    </message>
    <message>
        <source>new</source>
        <translation>neu</translation>
    </message>
    <message>
        <source>No answering device is of the type %1: plug the replacement in and scan again.</source>
        <translation>Kein antwortendes Gerät ist vom Typ %1: Schließen Sie das Ersatzgerät an und scannen Sie erneut.</translation>
    </message>
    <message>
        <source>Not possible: </source>
        <translation>Nicht möglich: </translation>
    </message>
    <message>
        <source>(kept: not remembered)</source>
        <translation>(bleibt: nicht gespeichert)</translation>
    </message>
    <message>
        <source>Apply gives %1 these settings and looks for it at %2.</source>
        <translation>Anwenden gibt %1 diese Einstellungen und sucht das Gerät unter %2.</translation>
    </message>
    <message>
        <source>Sending the settings to %1...</source>
        <translation>Die Einstellungen werden an %1 gesendet...</translation>
    </message>
    <message>
        <source>Scanning for %1 at %2...</source>
        <translation>Suche nach %1 unter %2...</translation>
    </message>
    <message>
        <source>Replaced: %1 answers at %2 with the settings of %3.</source>
        <translation>Ersetzt: %1 antwortet unter %2 mit den Einstellungen von %3.</translation>
    </message>
    <message>
        <source>The answering devices that may take the old device&apos;s place</source>
        <translation>Die antwortenden Geräte, die den Platz des alten Geräts einnehmen können</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Vorschau</translation>
    </message>
    <message>
        <source>The settings the chosen device will get beside its current ones</source>
        <translation>Die Einstellungen, die das gewählte Gerät erhält, neben seinen aktuellen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TSaveListDialog</name>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>JSON files (*.json)</source>
        <translation>JSON-Dateien (*.json)</translation>
    </message>
    <message>
        <source>Save List As</source>
        <translation>Liste speichern unter</translation>
    </message>
</context>
<context>
    <name>TScanSummaryText</name>
    <message>
        <source>1 device</source>
        <translation>1 Gerät</translation>
    </message>
    <message numerus="yes">
        <source>%n devices</source>
        <translation>
            <numerusform>%n Gerät</numerusform>
            <numerusform>%n Geräte</numerusform>
        </translation>
    </message>
    <message>
        <source>1 answer</source>
        <translation>1 Antwort</translation>
    </message>
    <message numerus="yes">
        <source>%n answers</source>
        <translation>
            <numerusform>%n Antwort</numerusform>
            <numerusform>%n Antworten</numerusform>
        </translation>
    </message>
    <message>
        <source>No device answered</source>
        <translation>Kein Gerät hat geantwortet</translation>
    </message>
    <message>
        <source>%1 of the %2 edition ignored</source>
        <translation>%1 der Edition %2 ignoriert</translation>
    </message>
    <message>
        <source>1 answer of an unknown device type</source>
        <translation>1 Antwort eines unbekannten Gerätetyps</translation>
    </message>
    <message numerus="yes">
        <source>%n answers of unknown device types</source>
        <translation>
            <numerusform>%n Antwort eines unbekannten Gerätetyps</numerusform>
            <numerusform>%n Antworten unbekannter Gerätetypen</numerusform>
        </translation>
    </message>
    <message>
        <source>1 malformed datagram</source>
        <translation>1 fehlerhaftes Datagramm</translation>
    </message>
    <message numerus="yes">
        <source>%n malformed datagrams</source>
        <translation>
            <numerusform>%n fehlerhaftes Datagramm</numerusform>
            <numerusform>%n fehlerhafte Datagramme</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 in address conflict</source>
        <translation>%1 im Adresskonflikt</translation>
    </message>
    <message>
        <source>1 answer of a listed device from another address</source>
        <translation>1 Antwort eines gelisteten Geräts von einer anderen Adresse</translation>
    </message>
    <message numerus="yes">
        <source>%n answers of listed devices from other addresses</source>
        <translation>
            <numerusform>%n Antwort eines gelisteten Geräts von einer anderen Adresse</numerusform>
            <numerusform>%n Antworten gelisteter Geräte von anderen Adressen</numerusform>
        </translation>
    </message>
    <message>
        <source>at least %1 and %2</source>
        <translation>mindestens %1 und %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 und %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>%1 set aside from %2 (%3): beyond the scan&apos;s limits</source>
        <translation>%1 zurückgestellt von %2 (%3): außerhalb der Grenzen des Scans</translation>
    </message>
    <message>
        <source>1 host</source>
        <translation>1 Host</translation>
    </message>
    <message numerus="yes">
        <source>%n hosts</source>
        <translation>
            <numerusform>%n Host</numerusform>
            <numerusform>%n Hosts</numerusform>
        </translation>
    </message>
    <message>
        <source>sent from %1</source>
        <translation>gesendet von %1</translation>
    </message>
    <message>
        <source>. The firewall must let UDP port 52389 in and out.</source>
        <translation>. Die Firewall muss UDP-Port 52389 ein- und ausgehend zulassen.</translation>
    </message>
</context>
<context>
    <name>TSiteController</name>
    <message>
        <source>Open List...</source>
        <translation>Liste öffnen...</translation>
    </message>
    <message>
        <source>New Site...</source>
        <translation>Neuer Standort...</translation>
    </message>
    <message>
        <source>Open Site...</source>
        <translation>Standort öffnen...</translation>
    </message>
    <message>
        <source>Save Site As...</source>
        <translation>Standort speichern unter...</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Zuletzt geöffnet</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Vergessen</translation>
    </message>
    <message>
        <source>Remove the device from the site</source>
        <translation>Das Gerät aus dem Standort entfernen</translation>
    </message>
    <message>
        <source>Replace with...</source>
        <translation>Ersetzen durch...</translation>
    </message>
    <message>
        <source>Give a device that answers this one&apos;s settings, as its replacement</source>
        <translation>Einem antwortenden Gerät die Einstellungen dieses Geräts geben, als dessen Ersatz</translation>
    </message>
    <message>
        <source>&amp;Watch</source>
        <translation>Ü&amp;berwachen</translation>
    </message>
    <message>
        <source>Scan again and again, marking devices that appear, go or change</source>
        <translation>Immer wieder scannen und Geräte markieren, die erscheinen, verschwinden oder sich ändern</translation>
    </message>
    <message>
        <source>Clear Marks</source>
        <translation>Markierungen löschen</translation>
    </message>
    <message>
        <source>Start the marks of new and changed devices afresh</source>
        <translation>Die Markierungen neuer und geänderter Geräte neu beginnen</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Ansicht</translation>
    </message>
    <message>
        <source> &quot;%1&quot; was not opened, so that this site keeps what it could not save yet.</source>
        <translation> &quot;%1&quot; wurde nicht geöffnet, damit dieser Standort behält, was er noch nicht speichern konnte.</translation>
    </message>
    <message>
        <source> Close all the same? What it could not take is lost.</source>
        <translation> Trotzdem schließen? Was nicht übernommen werden konnte, geht verloren.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Own site</source>
        <translation>Eigener Standort</translation>
    </message>
    <message>
        <source>Site files (*.json)</source>
        <translation>Standortdateien (*.json)</translation>
    </message>
    <message>
        <source>Open List</source>
        <translation>Liste öffnen</translation>
    </message>
    <message>
        <source>Device lists (*.csv *.json)</source>
        <translation>Gerätelisten (*.csv *.json)</translation>
    </message>
    <message>
        <source>Open Site</source>
        <translation>Standort öffnen</translation>
    </message>
    <message>
        <source>Save Site As</source>
        <translation>Standort speichern unter</translation>
    </message>
    <message>
        <source>New Site</source>
        <translation>Neuer Standort</translation>
    </message>
    <message>
        <source>Name of the site:</source>
        <translation>Name des Standorts:</translation>
    </message>
    <message>
        <source>The folder of the sites, %1, cannot be made: the site &quot;%2&quot; was not created.</source>
        <translation>Der Ordner der Standorte, %1, kann nicht angelegt werden: Der Standort &quot;%2&quot; wurde nicht erstellt.</translation>
    </message>
    <message>
        <source>A site is kept in %1 already: open it with File &gt; Open Site, or give the new site another name.</source>
        <translation>In %1 ist bereits ein Standort gespeichert: Öffnen Sie ihn mit Datei &gt; Standort öffnen oder geben Sie dem neuen Standort einen anderen Namen.</translation>
    </message>
    <message>
        <source>this site</source>
        <translation>diesem Standort</translation>
    </message>
    <message>
        <source>the site &quot;%1&quot;</source>
        <translation>dem Standort &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Forget %1 (%2)? It is removed from %3; a scan that finds it again remembers it anew.</source>
        <translation>%1 (%2) vergessen? Das Gerät wird aus %3 entfernt; ein Scan, der es wieder findet, merkt es sich erneut.</translation>
    </message>
    <message>
        <source>A replacement is recorded in the site&apos;s file, and this site is kept in none: save it with File &gt; Save Site As first. Nothing was sent.</source>
        <translation>Ein Ersatz wird in der Datei des Standorts festgehalten, aber dieser Standort ist in keiner Datei gespeichert: Speichern Sie ihn zuerst mit Datei &gt; Standort speichern unter. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source> Nothing was sent.</source>
        <translation> Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>Watching every %1 s</source>
        <translation>Überwachung alle %1 s</translation>
    </message>
    <message>
        <source>Watch stopped: the scan failed</source>
        <translation>Überwachung beendet: Der Scan ist fehlgeschlagen</translation>
    </message>
    <message>
        <source>Watch %1: the scan failed: %2; trying again in %3 s</source>
        <translation>Überwachung %1: Der Scan ist fehlgeschlagen: %2; neuer Versuch in %3 s</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>appeared </source>
        <translation>erschienen: </translation>
    </message>
    <message>
        <source>New device: </source>
        <translation>Neues Gerät: </translation>
    </message>
    <message>
        <source>gone </source>
        <translation>verschwunden: </translation>
    </message>
    <message>
        <source>Device gone: </source>
        <translation>Gerät verschwunden: </translation>
    </message>
    <message>
        <source>changed </source>
        <translation>geändert: </translation>
    </message>
    <message>
        <source>Watching: no change at %1</source>
        <translation>Überwachung: keine Änderung um %1</translation>
    </message>
    <message>
        <source>Watch %1: %2</source>
        <translation>Überwachung %1: %2</translation>
    </message>
</context>
<context>
    <name>TSitePapers</name>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Verlauf</translation>
    </message>
    <message>
        <source>What was done at the site, newest first</source>
        <translation>Was am Standort getan wurde, Neuestes zuerst</translation>
    </message>
    <message>
        <source>Site &amp;Report...</source>
        <translation>Standort&amp;bericht...</translation>
    </message>
    <message>
        <source>The site&apos;s devices and what this visit changed, to print or save for the customer</source>
        <translation>Die Geräte des Standorts und was dieser Besuch geändert hat, zum Drucken oder Speichern für den Kunden</translation>
    </message>
    <message>
        <source>Own site</source>
        <translation>Eigener Standort</translation>
    </message>
</context>
<context>
    <name>TSiteReportDialog</name>
    <message>
        <source>Site Report</source>
        <translation>Standortbericht</translation>
    </message>
    <message>
        <source>Changes &amp;since:</source>
        <translation>Änderungen &amp;seit:</translation>
    </message>
    <message>
        <source>The report lists the changes made from the start of this day on</source>
        <translation>Der Bericht listet die Änderungen ab Beginn dieses Tages auf</translation>
    </message>
    <message>
        <source>Changes since</source>
        <translation>Änderungen seit</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Drucken...</translation>
    </message>
    <message>
        <source>Print the report on paper</source>
        <translation>Den Bericht auf Papier drucken</translation>
    </message>
    <message>
        <source>Save as P&amp;DF...</source>
        <translation>Als PD&amp;F speichern...</translation>
    </message>
    <message>
        <source>Save the report as a PDF file</source>
        <translation>Den Bericht als PDF-Datei speichern</translation>
    </message>
    <message>
        <source>Save as &amp;HTML...</source>
        <translation>Als &amp;HTML speichern...</translation>
    </message>
    <message>
        <source>Save the report as one web page, its pictures inside</source>
        <translation>Den Bericht als eine Webseite speichern, mit eingebetteten Bildern</translation>
    </message>
    <message>
        <source>Report preview</source>
        <translation>Berichtsvorschau</translation>
    </message>
    <message>
        <source>Dialog buttons</source>
        <translation>Dialogschaltflächen</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Als PDF speichern</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>Als HTML speichern</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>PDF-Dateien (*.pdf)</translation>
    </message>
    <message>
        <source>Web pages (*.html *.htm)</source>
        <translation>Webseiten (*.html *.htm)</translation>
    </message>
</context>
<context>
    <name>TUpgradeDevicesForm</name>
    <message>
        <source>Upgrade devices</source>
        <translation>Geräte aktualisieren</translation>
    </message>
    <message>
        <source>Upgrade Filename</source>
        <translation>Upgrade-Datei</translation>
    </message>
    <message>
        <source>Use a catalogue...</source>
        <translation>Katalog verwenden...</translation>
    </message>
    <message>
        <source>Expected version</source>
        <translation>Erwartete Version</translation>
    </message>
    <message>
        <source>firmware text after the upgrade (optional)</source>
        <translation>Firmware-Text nach der Aktualisierung (optional)</translation>
    </message>
    <message>
        <source>Send to devices already at it</source>
        <translation>Auch an Geräte senden, die sie schon haben</translation>
    </message>
    <message>
        <source>Verify each device after its restart</source>
        <translation>Jedes Gerät nach dem Neustart verifizieren</translation>
    </message>
    <message>
        <source>One device of each type first</source>
        <translation>Zuerst ein Gerät je Typ</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Starten</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Fehlgeschlagene wiederholen</translation>
    </message>
    <message>
        <source>Save report...</source>
        <translation>Bericht speichern...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>1 device is still being verified.</source>
        <translation>1 Gerät wird noch verifiziert.</translation>
    </message>
    <message numerus="yes">
        <source>%n devices are still being verified.</source>
        <translation>
            <numerusform>%n Gerät wird noch verifiziert.</numerusform>
            <numerusform>%n Geräte werden noch verifiziert.</numerusform>
        </translation>
    </message>
    <message>
        <source> Close anyway? They are reported as not verified.</source>
        <translation> Trotzdem schließen? Sie werden als nicht verifiziert gemeldet.</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Bericht speichern</translation>
    </message>
    <message>
        <source>Use a catalogue</source>
        <translation>Katalog verwenden</translation>
    </message>
    <message>
        <source>Firmware catalogues (*.csv);;All files (*)</source>
        <translation>Firmware-Kataloge (*.csv);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Choose the upgrade file</source>
        <translation>Aktualisierungsdatei wählen</translation>
    </message>
    <message>
        <source>Upgrade devices (%1)</source>
        <translation>Geräte aktualisieren (%1)</translation>
    </message>
    <message>
        <source>Each device gets the file and version of its type from %1</source>
        <translation>Jedes Gerät erhält Datei und Version seines Typs aus %1</translation>
    </message>
    <message>
        <source>No device to upgrade.</source>
        <translation>Kein Gerät zu aktualisieren.</translation>
    </message>
    <message numerus="yes">
        <source>Choose the file to send to the %n devices.</source>
        <translation>
            <numerusform>Wählen Sie die Datei, die an das %n Gerät gesendet wird.</numerusform>
            <numerusform>Wählen Sie die Datei, die an die %n Geräte gesendet wird.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopping: the uploads under way finish, no other starts. </source>
        <translation>Wird angehalten: Laufende Uploads werden beendet, kein weiterer startet. </translation>
    </message>
    <message>
        <source>Running: </source>
        <translation>Läuft: </translation>
    </message>
    <message>
        <source>Ready: </source>
        <translation>Bereit: </translation>
    </message>
    <message>
        <source>Nothing to send: </source>
        <translation>Nichts zu senden: </translation>
    </message>
    <message>
        <source>Done: </source>
        <translation>Fertig: </translation>
    </message>
    <message>
        <source>Not verified (closed)</source>
        <translation>Nicht verifiziert (geschlossen)</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Geräte</translation>
    </message>
    <message>
        <source>Each device, what the file means for it, and where its upgrade stands</source>
        <translation>Jedes Gerät, was die Datei für es bedeutet und wie weit seine Aktualisierung ist</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
</context>
<context>
    <name>TUpgradeFileChoice</name>
    <message>
        <source>Upgrade files (*.bin;*.cfg;*.gz;*.zip)</source>
        <translation>Aktualisierungsdateien (*.bin;*.cfg;*.gz;*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
</context>
<context>
    <name>TUpgradeForm</name>
    <message>
        <source>Upgrade</source>
        <translation>Upgrade</translation>
    </message>
    <message>
        <source> Upgrade Parameters </source>
        <translation> Upgrade-Parameter </translation>
    </message>
    <message>
        <source>Upgrade Filename</source>
        <translation>Upgrade-Datei</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>IP-Adresse</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Waiting end of programming ...</source>
        <translation>Warten auf Ende der Programmierung ...</translation>
    </message>
    <message>
        <source>Choose the upgrade file</source>
        <translation>Aktualisierungsdatei wählen</translation>
    </message>
    <message>
        <source>The upload could not be started.</source>
        <translation>Der Upload konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
</context>
<context>
    <name>TVisitMarks</name>
    <message>
        <source>Changed: </source>
        <translation>Geändert: </translation>
    </message>
    <message>
        <source>Gone</source>
        <translation>Verschwunden</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>since opened: %1 new, %2 changed, %3 missing</source>
        <translation>seit dem Öffnen: %1 neu, %2 geändert, %3 fehlen</translation>
    </message>
</context>
</TS>
