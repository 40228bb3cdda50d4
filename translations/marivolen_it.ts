<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>TAboutLink</name>
    <message>
        <source>Link: Enter opens it</source>
        <translation>Collegamento: Invio lo apre</translation>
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
        <translation>Indirizzo MAC</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Controllo</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Esito</translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>Properties</source>
        <translation>Proprietà</translation>
    </message>
    <message>
        <source> Use the following IP Address </source>
        <translation> Usare il seguente indirizzo IP </translation>
    </message>
    <message>
        <source>DHCP :</source>
        <translation>DHCP :</translation>
    </message>
    <message>
        <source>IP Address :</source>
        <translation>Indirizzo IP :</translation>
    </message>
    <message>
        <source>Subnet Mask :</source>
        <translation>Subnet mask :</translation>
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
        <translation> Versione </translation>
    </message>
    <message>
        <source>Version :</source>
        <translation>Versione :</translation>
    </message>
    <message>
        <source> Configuration </source>
        <translation> Configurazione </translation>
    </message>
    <message>
        <source>Lumiro authorized :</source>
        <translation>Lumiro autorizzato :</translation>
    </message>
    <message>
        <source>HTTPS Access :</source>
        <translation>Accesso HTTPS :</translation>
    </message>
    <message>
        <source>HTTP Access :</source>
        <translation>Accesso HTTP :</translation>
    </message>
    <message>
        <source>HTTP Port Number :</source>
        <translation>Numero porta HTTP :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Whether the device takes its address from a DHCP server</source>
        <translation>Se il dispositivo ottiene l&apos;indirizzo da un server DHCP</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Versione</translation>
    </message>
    <message>
        <source>The device&apos;s firmware version</source>
        <translation>La versione del firmware del dispositivo</translation>
    </message>
    <message>
        <source>Lumiro authorized</source>
        <translation>Lumiro autorizzato</translation>
    </message>
    <message>
        <source>HTTPS Access</source>
        <translation>Accesso HTTPS</translation>
    </message>
    <message>
        <source>HTTP Access</source>
        <translation>Accesso HTTP</translation>
    </message>
    <message>
        <source>HTTP Port Number</source>
        <translation>Numero di porta HTTP</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Subnet mask</translation>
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
        <translation>Configura dispositivi</translation>
    </message>
    <message>
        <source> Settings for every selected device </source>
        <translation> Impostazioni per ogni dispositivo selezionato </translation>
    </message>
    <message>
        <source>First IP address :</source>
        <translation>Primo indirizzo IP :</translation>
    </message>
    <message>
        <source>leave unchanged</source>
        <translation>lascia invariato</translation>
    </message>
    <message>
        <source>Subnet mask :</source>
        <translation>Subnet mask :</translation>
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
        <translation>Lascia invariato</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Attivato</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Disattivato</translation>
    </message>
    <message>
        <source>HTTP port :</source>
        <translation>Porta HTTP :</translation>
    </message>
    <message>
        <source>Access :</source>
        <translation>Accesso :</translation>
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
        <translation>Anteprima (l&apos;indirizzo IP aumenta nell&apos;ordine della tabella) :</translation>
    </message>
    <message>
        <source>Save Report...</source>
        <translation>Salva rapporto...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Applica</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Salva rapporto</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>File CSV (*.csv)</translation>
    </message>
    <message>
        <source>The outcomes of the devices are not saved. Save the report first?</source>
        <translation>Gli esiti dei dispositivi non sono stati salvati. Salvare prima il rapporto?</translation>
    </message>
    <message>
        <source>Configure devices (%1)</source>
        <translation>Configura dispositivi (%1)</translation>
    </message>
    <message>
        <source>First IP address</source>
        <translation>Primo indirizzo IP</translation>
    </message>
    <message>
        <source>Subnet mask</source>
        <translation>Subnet mask</translation>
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
        <translation>Arresto in corso: non viene inviato altro; conferma delle impostazioni inviate...</translation>
    </message>
    <message>
        <source>Sending the settings and scanning to confirm them...</source>
        <translation>Invio delle impostazioni e scansione per confermarle...</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n devices Applied in %2 s.</source>
        <translation>
            <numerusform>%1 di %n dispositivo Applicato in %2 s.</numerusform>
            <numerusform>%1 di %n dispositivi Applicati in %2 s.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a setting to change.</source>
        <translation>Scegliere un&apos;impostazione da modificare.</translation>
    </message>
    <message>
        <source>Apply is refused while %1 of the devices are flagged.</source>
        <translation>Impossibile applicare finché %1 dei dispositivi sono segnalati.</translation>
    </message>
    <message numerus="yes">
        <source>Ready: %n devices.</source>
        <translation>
            <numerusform>Pronto: %n dispositivo.</numerusform>
            <numerusform>Pronto: %n dispositivi.</numerusform>
        </translation>
    </message>
    <message>
        <source>First IP address: leave unchanged</source>
        <translation>Primo indirizzo IP: lasciare invariato</translation>
    </message>
    <message>
        <source>Subnet mask: leave unchanged</source>
        <translation>Subnet mask: lasciare invariata</translation>
    </message>
    <message>
        <source>Gateway: leave unchanged</source>
        <translation>Gateway: lasciare invariato</translation>
    </message>
    <message>
        <source>DNS 1: leave unchanged</source>
        <translation>DNS 1: lasciare invariato</translation>
    </message>
    <message>
        <source>DNS 2: leave unchanged</source>
        <translation>DNS 2: lasciare invariato</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>HTTP port</source>
        <translation>Porta HTTP</translation>
    </message>
    <message>
        <source>HTTP port: leave unchanged</source>
        <translation>Porta HTTP: lasciare invariata</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Accesso</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>The settings each selected device will get, in the grid&apos;s order</source>
        <translation>Le impostazioni che riceverà ogni dispositivo selezionato, nell&apos;ordine della tabella</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
</context>
<context>
    <name>TCoreText</name>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Indirizzo MAC</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>In attesa</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Invio</translation>
    </message>
    <message>
        <source>Waiting end of programming</source>
        <translation>In attesa della fine della programmazione</translation>
    </message>
    <message>
        <source>Restarting</source>
        <translation>Riavvio</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Saltato</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Verificato</translation>
    </message>
    <message>
        <source>Unexpected version</source>
        <translation>Versione inattesa</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Di nuovo attivo</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Invariato</translation>
    </message>
    <message>
        <source>Not seen again</source>
        <translation>Non più visto</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Non riuscito</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Inviato</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>Non avviato</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>Applicato</translation>
    </message>
    <message>
        <source>Not confirmed</source>
        <translation>Non confermato</translation>
    </message>
    <message>
        <source>Confirming</source>
        <translation>Conferma</translation>
    </message>
    <message>
        <source>Replaced</source>
        <translation>Sostituito</translation>
    </message>
    <message>
        <source>Address conflict</source>
        <translation>Conflitto di indirizzi</translation>
    </message>
    <message>
        <source>MAC Address already in use!</source>
        <translation>Indirizzo MAC già in uso!</translation>
    </message>
    <message>
        <source>Device not responding</source>
        <translation>Il dispositivo non risponde</translation>
    </message>
    <message>
        <source>File %s not found!</source>
        <translation>File %s non trovato!</translation>
    </message>
    <message>
        <source>Transfert Error: %s</source>
        <translation>Errore di trasferimento: %s</translation>
    </message>
    <message>
        <source>Connection Error: %s</source>
        <translation>Errore di connessione: %s</translation>
    </message>
    <message>
        <source>%s : Logins must be different!</source>
        <translation>%s : le credenziali di accesso devono essere diverse!</translation>
    </message>
    <message>
        <source>Verify Error</source>
        <translation>Errore di verifica</translation>
    </message>
    <message>
        <source>Config file not compatible with destination device</source>
        <translation>File di configurazione non compatibile con il dispositivo di destinazione</translation>
    </message>
    <message>
        <source>File must be *.image.bin or *.rom.bin</source>
        <translation>Il file deve essere *.image.bin o *.rom.bin</translation>
    </message>
    <message>
        <source>File must be *.bin</source>
        <translation>Il file deve essere *.bin</translation>
    </message>
    <message>
        <source>File must be *.bin or *.cfg</source>
        <translation>Il file deve essere *.bin o *.cfg</translation>
    </message>
    <message>
        <source>File must be *.zip or *.gz</source>
        <translation>Il file deve essere *.zip o *.gz</translation>
    </message>
    <message>
        <source>No file chosen.</source>
        <translation>Nessun file scelto.</translation>
    </message>
    <message>
        <source>The run was stopped before its turn.</source>
        <translation>L&apos;esecuzione è stata fermata prima del suo turno.</translation>
    </message>
    <message>
        <source>Not verified: the run was cancelled.</source>
        <translation>Non verificato: l&apos;esecuzione è stata annullata.</translation>
    </message>
    <message>
        <source>The upload could not be started.</source>
        <translation>Impossibile avviare il caricamento.</translation>
    </message>
    <message>
        <source>Not verified after the restart.</source>
        <translation>Non verificato dopo il riavvio.</translation>
    </message>
    <message>
        <source>CAUTION: You selected the function to update the firmware.<byte value="xd"/>
By updating your firmware, your are taking a risk of flash failure.<byte value="xd"/>
<byte value="xd"/>
If your firmware is working stable, and there are no major bugs<byte value="xd"/>
that had been fixed by a later revision, we recommend that you<byte value="xd"/>
DO NOT try to upgrade your current version.</source>
        <translation>ATTENZIONE: è stata selezionata la funzione di aggiornamento del firmware.<byte value="xd"/>
Aggiornando il firmware si corre il rischio di un guasto della memoria flash.<byte value="xd"/>
<byte value="xd"/>
Se il firmware funziona in modo stabile e non ci sono bug importanti<byte value="xd"/>
corretti da una revisione successiva, si consiglia di<byte value="xd"/>
NON tentare di aggiornare la versione attuale.</translation>
    </message>
</context>
<context>
    <name>TDeviceActions</name>
    <message>
        <source>Properties, or select them all and press F7 for Configure devices</source>
        <translation>Proprietà, oppure selezionarli tutti e premere F7 per Configura dispositivi</translation>
    </message>
    <message>
        <source>The Dropbear start</source>
        <translation>L&apos;avvio di Dropbear</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>An upload</source>
        <translation>Un caricamento</translation>
    </message>
</context>
<context>
    <name>TDeviceTableModel</name>
    <message>
        <source>%1: %2 devices answer from %3</source>
        <translation>%1: %2 dispositivi rispondono da %3</translation>
    </message>
    <message>
        <source>Not answering</source>
        <translation>Non risponde</translation>
    </message>
    <message>
        <source>Not answering: %1</source>
        <translation>Non risponde: %1</translation>
    </message>
</context>
<context>
    <name>TErrorBox</name>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
</context>
<context>
    <name>TFileNameEdit</name>
    <message>
        <source>Browse</source>
        <translation>Sfoglia</translation>
    </message>
    <message>
        <source>Browse for %1</source>
        <translation>Sfoglia: %1</translation>
    </message>
</context>
<context>
    <name>TFleetTableModel</name>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Firmware before</source>
        <translation>Firmware prima</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Firmware after</source>
        <translation>Firmware dopo</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source> About ...</source>
        <translation> Informazioni ...</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Versione </translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Could not open %1 in the web browser.</source>
        <translation>Impossibile aprire %1 nel browser web.</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Guida</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scansione</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Configura</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Administration</source>
        <translation>Amministrazione</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source>Print MAC Address</source>
        <translation>Stampa indirizzo MAC</translation>
    </message>
    <message>
        <source>Start Dropbear</source>
        <translation>Avvia Dropbear</translation>
    </message>
    <message>
        <source>Save List As...</source>
        <translation>Salva elenco con nome...</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Informazioni</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtro</translation>
    </message>
    <message>
        <source>Show only the devices whose name, type or addresses hold this text</source>
        <translation>Mostrare solo i dispositivi il cui nome, tipo o indirizzi contengono questo testo</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Nota</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivi</translation>
    </message>
    <message>
        <source>The devices found by the last scan, one a row</source>
        <translation>I dispositivi trovati dall&apos;ultima scansione, uno per riga</translation>
    </message>
</context>
<context>
    <name>TFormWarning</name>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Indietro</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Aggiorna</translation>
    </message>
</context>
<context>
    <name>THistoryDialog</name>
    <message>
        <source>History</source>
        <translation>Cronologia</translation>
    </message>
    <message>
        <source>&amp;Device:</source>
        <translation>&amp;Dispositivo:</translation>
    </message>
    <message>
        <source>Show only what was done to or seen of this device</source>
        <translation>Mostra solo ciò che è stato fatto su questo dispositivo o rilevato da esso</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Dispositivo</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Eventi</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Tecnico</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Tipo</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Riepilogo</translation>
    </message>
    <message>
        <source>Dialog buttons</source>
        <translation>Pulsanti della finestra di dialogo</translation>
    </message>
    <message>
        <source>All devices</source>
        <translation>Tutti i dispositivi</translation>
    </message>
</context>
<context>
    <name>TIPEdit</name>
    <message>
        <source>%1 is not a valid entry. Please specify a value between 0 and 255 for this field.</source>
        <translation>%1 non è una voce valida. Specificare un valore tra 0 e 255 per questo campo.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>%1, part %2 of %3</source>
        <translation>%1, parte %2 di %3</translation>
    </message>
</context>
<context>
    <name>TLabelPrinter</name>
    <message>
        <source>it is a folder</source>
        <translation>è una cartella</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permesso negato</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>la cartella &quot;%1&quot; non esiste</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; cannot start the label.</source>
        <translation>La stampante &quot;%1&quot; non può avviare l&apos;etichetta.</translation>
    </message>
    <message>
        <source>The print job of the label was aborted.</source>
        <translation>Il lavoro di stampa dell&apos;etichetta è stato interrotto.</translation>
    </message>
    <message>
        <source>The label could not be sent to the printer &quot;%1&quot;.</source>
        <translation>Impossibile inviare l&apos;etichetta alla stampante &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>No printer is installed: the label cannot be printed.</source>
        <translation>Nessuna stampante installata: impossibile stampare l&apos;etichetta.</translation>
    </message>
    <message>
        <source>No default printer is set: the label cannot be printed.</source>
        <translation>Nessuna stampante predefinita: impossibile stampare l&apos;etichetta.</translation>
    </message>
    <message>
        <source>The PDF &quot;%1&quot; cannot be written: %2</source>
        <translation>Impossibile scrivere il PDF &quot;%1&quot;: %2</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Options</source>
        <translation>Opzioni</translation>
    </message>
    <message>
        <source>MAC File</source>
        <translation>File MAC</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>The language changes at the next start.</source>
        <translation>La lingua cambia al prossimo avvio.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Tecnico</translation>
    </message>
    <message>
        <source>The name recorded with every change made at a site, and printed on its report</source>
        <translation>Il nome registrato con ogni modifica fatta in un sito e stampato nel suo rapporto</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Sostituisci</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Indirizzo MAC</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nome</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Sito</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Impostazione</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Attuale</translation>
    </message>
    <message>
        <source>Replacement</source>
        <translation>Sostituto</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Errore</translation>
    </message>
    <message>
        <source>Replace %1</source>
        <translation>Sostituisci %1</translation>
    </message>
    <message>
        <source>%1 (%2, %3) at %4 is replaced by:</source>
        <translation>%1 (%2, %3) su %4 viene sostituito da:</translation>
    </message>
    <message>
        <source>remembered</source>
        <translation>memorizzato</translation>
    </message>
    <message>
        <source>new</source>
        <translation>nuovo</translation>
    </message>
    <message>
        <source>No answering device is of the type %1: plug the replacement in and scan again.</source>
        <translation>Nessun dispositivo che risponde è del tipo %1: collegare il sostituto e ripetere la scansione.</translation>
    </message>
    <message>
        <source>Not possible: </source>
        <translation>Impossibile: </translation>
    </message>
    <message>
        <source>(kept: not remembered)</source>
        <translation>(mantenuto: non memorizzato)</translation>
    </message>
    <message>
        <source>Apply gives %1 these settings and looks for it at %2.</source>
        <translation>Applica assegna a %1 queste impostazioni e lo cerca su %2.</translation>
    </message>
    <message>
        <source>Sending the settings to %1...</source>
        <translation>Invio delle impostazioni a %1...</translation>
    </message>
    <message>
        <source>Scanning for %1 at %2...</source>
        <translation>Ricerca di %1 su %2...</translation>
    </message>
    <message>
        <source>Replaced: %1 answers at %2 with the settings of %3.</source>
        <translation>Sostituito: %1 risponde su %2 con le impostazioni di %3.</translation>
    </message>
    <message>
        <source>The answering devices that may take the old device&apos;s place</source>
        <translation>I dispositivi che rispondono e possono prendere il posto del vecchio dispositivo</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Anteprima</translation>
    </message>
    <message>
        <source>The settings the chosen device will get beside its current ones</source>
        <translation>Le impostazioni che riceverà il dispositivo scelto, accanto a quelle attuali</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
</context>
<context>
    <name>TSaveListDialog</name>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>File CSV (*.csv)</translation>
    </message>
    <message>
        <source>JSON files (*.json)</source>
        <translation>File JSON (*.json)</translation>
    </message>
    <message>
        <source>Save List As</source>
        <translation>Salva elenco con nome</translation>
    </message>
</context>
<context>
    <name>TScanSummaryText</name>
    <message>
        <source>1 device</source>
        <translation>1 dispositivo</translation>
    </message>
    <message numerus="yes">
        <source>%n devices</source>
        <translation>
            <numerusform>%n dispositivo</numerusform>
            <numerusform>%n dispositivi</numerusform>
        </translation>
    </message>
    <message>
        <source>1 answer</source>
        <translation>1 risposta</translation>
    </message>
    <message numerus="yes">
        <source>%n answers</source>
        <translation>
            <numerusform>%n risposta</numerusform>
            <numerusform>%n risposte</numerusform>
        </translation>
    </message>
    <message>
        <source>No device answered</source>
        <translation>Nessun dispositivo ha risposto</translation>
    </message>
    <message>
        <source>%1 of the %2 edition ignored</source>
        <translation>%1 dell&apos;edizione %2 ignorate</translation>
    </message>
    <message>
        <source>1 answer of an unknown device type</source>
        <translation>1 risposta di un tipo di dispositivo sconosciuto</translation>
    </message>
    <message numerus="yes">
        <source>%n answers of unknown device types</source>
        <translation>
            <numerusform>%n risposta di un tipo di dispositivo sconosciuto</numerusform>
            <numerusform>%n risposte di tipi di dispositivo sconosciuti</numerusform>
        </translation>
    </message>
    <message>
        <source>1 malformed datagram</source>
        <translation>1 datagramma malformato</translation>
    </message>
    <message numerus="yes">
        <source>%n malformed datagrams</source>
        <translation>
            <numerusform>%n datagramma malformato</numerusform>
            <numerusform>%n datagrammi malformati</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 in address conflict</source>
        <translation>%1 in conflitto di indirizzi</translation>
    </message>
    <message>
        <source>1 answer of a listed device from another address</source>
        <translation>1 risposta di un dispositivo elencato da un altro indirizzo</translation>
    </message>
    <message numerus="yes">
        <source>%n answers of listed devices from other addresses</source>
        <translation>
            <numerusform>%n risposta di un dispositivo elencato da un altro indirizzo</numerusform>
            <numerusform>%n risposte di dispositivi elencati da altri indirizzi</numerusform>
        </translation>
    </message>
    <message>
        <source>at least %1 and %2</source>
        <translation>almeno %1 e %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 e %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 e altri %2</translation>
    </message>
    <message>
        <source>%1 set aside from %2 (%3): beyond the scan&apos;s limits</source>
        <translation>%1 scartate da %2 (%3): oltre i limiti della scansione</translation>
    </message>
    <message>
        <source>1 host</source>
        <translation>1 host</translation>
    </message>
    <message numerus="yes">
        <source>%n hosts</source>
        <translation>
            <numerusform>%n host</numerusform>
            <numerusform>%n host</numerusform>
        </translation>
    </message>
    <message>
        <source>sent from %1</source>
        <translation>inviato da %1</translation>
    </message>
    <message>
        <source>. The firewall must let UDP port 52389 in and out.</source>
        <translation>. Il firewall deve consentire il traffico in entrata e in uscita sulla porta UDP 52389.</translation>
    </message>
</context>
<context>
    <name>TSiteController</name>
    <message>
        <source>Open List...</source>
        <translation>Apri elenco...</translation>
    </message>
    <message>
        <source>New Site...</source>
        <translation>Nuovo sito...</translation>
    </message>
    <message>
        <source>Open Site...</source>
        <translation>Apri sito...</translation>
    </message>
    <message>
        <source>Save Site As...</source>
        <translation>Salva sito con nome...</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Apri recenti</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Dimentica</translation>
    </message>
    <message>
        <source>Remove the device from the site</source>
        <translation>Rimuovere il dispositivo dal sito</translation>
    </message>
    <message>
        <source>Replace with...</source>
        <translation>Sostituisci con...</translation>
    </message>
    <message>
        <source>Give a device that answers this one&apos;s settings, as its replacement</source>
        <translation>Assegnare le impostazioni di questo dispositivo a un altro che risponde, come suo sostituto</translation>
    </message>
    <message>
        <source>&amp;Watch</source>
        <translation>&amp;Sorveglia</translation>
    </message>
    <message>
        <source>Scan again and again, marking devices that appear, go or change</source>
        <translation>Ripetere la scansione di continuo, segnando i dispositivi che compaiono, scompaiono o cambiano</translation>
    </message>
    <message>
        <source>Clear Marks</source>
        <translation>Cancella segni</translation>
    </message>
    <message>
        <source>Start the marks of new and changed devices afresh</source>
        <translation>Azzerare i segni dei dispositivi nuovi e modificati</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source> &quot;%1&quot; was not opened, so that this site keeps what it could not save yet.</source>
        <translation> &quot;%1&quot; non è stato aperto, affinché questo sito conservi ciò che non ha ancora potuto salvare.</translation>
    </message>
    <message>
        <source> Close all the same? What it could not take is lost.</source>
        <translation> Chiudere comunque? Ciò che non ha potuto registrare andrà perso.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Own site</source>
        <translation>Sito proprio</translation>
    </message>
    <message>
        <source>Site files (*.json)</source>
        <translation>File di sito (*.json)</translation>
    </message>
    <message>
        <source>Open List</source>
        <translation>Apri elenco</translation>
    </message>
    <message>
        <source>Device lists (*.csv *.json)</source>
        <translation>Elenchi di dispositivi (*.csv *.json)</translation>
    </message>
    <message>
        <source>Open Site</source>
        <translation>Apri sito</translation>
    </message>
    <message>
        <source>Save Site As</source>
        <translation>Salva sito con nome</translation>
    </message>
    <message>
        <source>New Site</source>
        <translation>Nuovo sito</translation>
    </message>
    <message>
        <source>Name of the site:</source>
        <translation>Nome del sito:</translation>
    </message>
    <message>
        <source>The folder of the sites, %1, cannot be made: the site &quot;%2&quot; was not created.</source>
        <translation>Impossibile creare la cartella dei siti, %1: il sito &quot;%2&quot; non è stato creato.</translation>
    </message>
    <message>
        <source>A site is kept in %1 already: open it with File &gt; Open Site, or give the new site another name.</source>
        <translation>Esiste già un sito in %1: aprirlo con File &gt; Apri sito oppure dare un altro nome al nuovo sito.</translation>
    </message>
    <message>
        <source>this site</source>
        <translation>questo sito</translation>
    </message>
    <message>
        <source>the site &quot;%1&quot;</source>
        <translation>il sito &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Forget %1 (%2)? It is removed from %3; a scan that finds it again remembers it anew.</source>
        <translation>Dimenticare %1 (%2)? Verrà rimosso da %3; una scansione che lo ritrova lo memorizzerà di nuovo.</translation>
    </message>
    <message>
        <source>A replacement is recorded in the site&apos;s file, and this site is kept in none: save it with File &gt; Save Site As first. Nothing was sent.</source>
        <translation>Una sostituzione viene registrata nel file del sito, ma questo sito non è salvato in alcun file: salvarlo prima con File &gt; Salva sito con nome. Non è stato inviato nulla.</translation>
    </message>
    <message>
        <source> Nothing was sent.</source>
        <translation> Non è stato inviato nulla.</translation>
    </message>
    <message>
        <source>Watching every %1 s</source>
        <translation>Sorveglianza ogni %1 s</translation>
    </message>
    <message>
        <source>Watch stopped: the scan failed</source>
        <translation>Sorveglianza interrotta: la scansione non è riuscita</translation>
    </message>
    <message>
        <source>Watch %1: the scan failed: %2; trying again in %3 s</source>
        <translation>Sorveglianza %1: la scansione non è riuscita: %2; nuovo tentativo tra %3 s</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avviso</translation>
    </message>
    <message>
        <source>appeared </source>
        <translation>comparso </translation>
    </message>
    <message>
        <source>New device: </source>
        <translation>Nuovo dispositivo: </translation>
    </message>
    <message>
        <source>gone </source>
        <translation>scomparso </translation>
    </message>
    <message>
        <source>Device gone: </source>
        <translation>Dispositivo scomparso: </translation>
    </message>
    <message>
        <source>changed </source>
        <translation>modificato </translation>
    </message>
    <message>
        <source>Watching: no change at %1</source>
        <translation>Sorveglianza: nessuna modifica alle %1</translation>
    </message>
    <message>
        <source>Watch %1: %2</source>
        <translation>Sorveglianza %1: %2</translation>
    </message>
</context>
<context>
    <name>TSitePapers</name>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Cronologia</translation>
    </message>
    <message>
        <source>What was done at the site, newest first</source>
        <translation>Ciò che è stato fatto nel sito, dal più recente</translation>
    </message>
    <message>
        <source>Site &amp;Report...</source>
        <translation>&amp;Rapporto del sito...</translation>
    </message>
    <message>
        <source>The site&apos;s devices and what this visit changed, to print or save for the customer</source>
        <translation>I dispositivi del sito e ciò che questa visita ha modificato, da stampare o salvare per il cliente</translation>
    </message>
    <message>
        <source>Own site</source>
        <translation>Sito proprio</translation>
    </message>
</context>
<context>
    <name>TSiteReportDialog</name>
    <message>
        <source>Site Report</source>
        <translation>Rapporto del sito</translation>
    </message>
    <message>
        <source>Changes &amp;since:</source>
        <translation>&amp;Modifiche dal:</translation>
    </message>
    <message>
        <source>The report lists the changes made from the start of this day on</source>
        <translation>Il rapporto elenca le modifiche fatte dall&apos;inizio di questo giorno</translation>
    </message>
    <message>
        <source>Changes since</source>
        <translation>Modifiche dal</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Stampa...</translation>
    </message>
    <message>
        <source>Print the report on paper</source>
        <translation>Stampa il rapporto su carta</translation>
    </message>
    <message>
        <source>Save as P&amp;DF...</source>
        <translation>Salva come P&amp;DF...</translation>
    </message>
    <message>
        <source>Save the report as a PDF file</source>
        <translation>Salva il rapporto come file PDF</translation>
    </message>
    <message>
        <source>Save as &amp;HTML...</source>
        <translation>Salva come &amp;HTML...</translation>
    </message>
    <message>
        <source>Save the report as one web page, its pictures inside</source>
        <translation>Salva il rapporto come un&apos;unica pagina web, con le immagini incluse</translation>
    </message>
    <message>
        <source>Report preview</source>
        <translation>Anteprima del rapporto</translation>
    </message>
    <message>
        <source>Dialog buttons</source>
        <translation>Pulsanti della finestra di dialogo</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Salva come PDF</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>Salva come HTML</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>File PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Web pages (*.html *.htm)</source>
        <translation>Pagine web (*.html *.htm)</translation>
    </message>
</context>
<context>
    <name>TUpgradeDevicesForm</name>
    <message>
        <source>Upgrade devices</source>
        <translation>Aggiorna dispositivi</translation>
    </message>
    <message>
        <source>Upgrade Filename</source>
        <translation>File di aggiornamento</translation>
    </message>
    <message>
        <source>Use a catalogue...</source>
        <translation>Usa un catalogo...</translation>
    </message>
    <message>
        <source>Expected version</source>
        <translation>Versione attesa</translation>
    </message>
    <message>
        <source>firmware text after the upgrade (optional)</source>
        <translation>testo del firmware dopo l&apos;aggiornamento (facoltativo)</translation>
    </message>
    <message>
        <source>Send to devices already at it</source>
        <translation>Inviare anche a chi ha già la versione</translation>
    </message>
    <message>
        <source>Verify each device after its restart</source>
        <translation>Verificare ogni dispositivo dopo il riavvio</translation>
    </message>
    <message>
        <source>One device of each type first</source>
        <translation>Prima un dispositivo per tipo</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Ferma</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Riprova falliti</translation>
    </message>
    <message>
        <source>Save report...</source>
        <translation>Salva rapporto...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>1 device is still being verified.</source>
        <translation>1 dispositivo è ancora in verifica.</translation>
    </message>
    <message numerus="yes">
        <source>%n devices are still being verified.</source>
        <translation>
            <numerusform>%n dispositivo è ancora in verifica.</numerusform>
            <numerusform>%n dispositivi sono ancora in verifica.</numerusform>
        </translation>
    </message>
    <message>
        <source> Close anyway? They are reported as not verified.</source>
        <translation> Chiudere comunque? Verranno segnalati come non verificati.</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Salva rapporto</translation>
    </message>
    <message>
        <source>Use a catalogue</source>
        <translation>Usa un catalogo</translation>
    </message>
    <message>
        <source>Firmware catalogues (*.csv);;All files (*)</source>
        <translation>Cataloghi firmware (*.csv);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Choose the upgrade file</source>
        <translation>Scegliere il file di aggiornamento</translation>
    </message>
    <message>
        <source>Upgrade devices (%1)</source>
        <translation>Aggiorna dispositivi (%1)</translation>
    </message>
    <message>
        <source>Each device gets the file and version of its type from %1</source>
        <translation>Ogni dispositivo riceve il file e la versione del suo tipo da %1</translation>
    </message>
    <message>
        <source>No device to upgrade.</source>
        <translation>Nessun dispositivo da aggiornare.</translation>
    </message>
    <message numerus="yes">
        <source>Choose the file to send to the %n devices.</source>
        <translation>
            <numerusform>Scegliere il file da inviare al dispositivo (%n).</numerusform>
            <numerusform>Scegliere il file da inviare ai %n dispositivi.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopping: the uploads under way finish, no other starts. </source>
        <translation>Arresto in corso: i caricamenti in corso terminano, non ne parte nessun altro. </translation>
    </message>
    <message>
        <source>Running: </source>
        <translation>In corso: </translation>
    </message>
    <message>
        <source>Ready: </source>
        <translation>Pronto: </translation>
    </message>
    <message>
        <source>Nothing to send: </source>
        <translation>Niente da inviare: </translation>
    </message>
    <message>
        <source>Done: </source>
        <translation>Completato: </translation>
    </message>
    <message>
        <source>Not verified (closed)</source>
        <translation>Non verificato (chiuso)</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Dispositivi</translation>
    </message>
    <message>
        <source>Each device, what the file means for it, and where its upgrade stands</source>
        <translation>Ogni dispositivo, cosa significa il file per esso e a che punto è il suo aggiornamento</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Stato</translation>
    </message>
</context>
<context>
    <name>TUpgradeFileChoice</name>
    <message>
        <source>Upgrade files (*.bin;*.cfg;*.gz;*.zip)</source>
        <translation>File di aggiornamento (*.bin;*.cfg;*.gz;*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Tutti i file (*.*)</translation>
    </message>
</context>
<context>
    <name>TUpgradeForm</name>
    <message>
        <source>Upgrade</source>
        <translation>Aggiorna</translation>
    </message>
    <message>
        <source> Upgrade Parameters </source>
        <translation> Parametri di aggiornamento </translation>
    </message>
    <message>
        <source>Upgrade Filename</source>
        <translation>File da inviare</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Indirizzo IP</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Waiting end of programming ...</source>
        <translation>In attesa della fine della programmazione ...</translation>
    </message>
    <message>
        <source>Choose the upgrade file</source>
        <translation>Scegliere il file di aggiornamento</translation>
    </message>
    <message>
        <source>The upload could not be started.</source>
        <translation>Impossibile avviare il caricamento.</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Avanzamento</translation>
    </message>
</context>
<context>
    <name>TVisitMarks</name>
    <message>
        <source>Changed: </source>
        <translation>Modificato: </translation>
    </message>
    <message>
        <source>Gone</source>
        <translation>Scomparso</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nuovo</translation>
    </message>
    <message>
        <source>since opened: %1 new, %2 changed, %3 missing</source>
        <translation>dall&apos;apertura: %1 nuovi, %2 modificati, %3 mancanti</translation>
    </message>
</context>
</TS>
