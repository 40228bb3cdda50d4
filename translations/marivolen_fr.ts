<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TAboutLink</name>
    <message>
        <source>Link: Enter opens it</source>
        <translation>Lien : Entrée l&apos;ouvre</translation>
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
        <translation>Adresse MAC</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Contrôle</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Résultat</translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>Properties</source>
        <translation>Propriétés</translation>
    </message>
    <message>
        <source> Use the following IP Address </source>
        <translation> Utiliser l&apos;adresse IP suivante </translation>
    </message>
    <message>
        <source>DHCP :</source>
        <translation>DHCP :</translation>
    </message>
    <message>
        <source>IP Address :</source>
        <translation>Adresse IP :</translation>
    </message>
    <message>
        <source>Subnet Mask :</source>
        <translation>Masque de sous-réseau :</translation>
    </message>
    <message>
        <source>Gateway :</source>
        <translation>Passerelle :</translation>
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
        <translation> Configuration </translation>
    </message>
    <message>
        <source>Lumiro authorized :</source>
        <translation>Lumiro autorisé :</translation>
    </message>
    <message>
        <source>HTTPS Access :</source>
        <translation>Accès HTTPS :</translation>
    </message>
    <message>
        <source>HTTP Access :</source>
        <translation>Accès HTTP :</translation>
    </message>
    <message>
        <source>HTTP Port Number :</source>
        <translation>Numéro de port HTTP :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>Whether the device takes its address from a DHCP server</source>
        <translation>Indique si l&apos;appareil obtient son adresse d&apos;un serveur DHCP</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>The device&apos;s firmware version</source>
        <translation>La version du firmware de l&apos;appareil</translation>
    </message>
    <message>
        <source>Lumiro authorized</source>
        <translation>Lumiro autorisé</translation>
    </message>
    <message>
        <source>HTTPS Access</source>
        <translation>Accès HTTPS</translation>
    </message>
    <message>
        <source>HTTP Access</source>
        <translation>Accès HTTP</translation>
    </message>
    <message>
        <source>HTTP Port Number</source>
        <translation>Numéro de port HTTP</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Subnet Mask</source>
        <translation>Masque de sous-réseau</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Passerelle</translation>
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
        <translation>Configurer les appareils</translation>
    </message>
    <message>
        <source> Settings for every selected device </source>
        <translation> Paramètres pour chaque appareil sélectionné </translation>
    </message>
    <message>
        <source>First IP address :</source>
        <translation>Première adresse IP :</translation>
    </message>
    <message>
        <source>leave unchanged</source>
        <translation>ne pas modifier</translation>
    </message>
    <message>
        <source>Subnet mask :</source>
        <translation>Masque de sous-réseau :</translation>
    </message>
    <message>
        <source>Gateway :</source>
        <translation>Passerelle :</translation>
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
        <translation>Ne pas modifier</translation>
    </message>
    <message>
        <source>On</source>
        <translation>Activé</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Désactivé</translation>
    </message>
    <message>
        <source>HTTP port :</source>
        <translation>Port HTTP :</translation>
    </message>
    <message>
        <source>Access :</source>
        <translation>Accès :</translation>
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
        <translation>Aperçu (l&apos;adresse IP augmente dans l&apos;ordre de la grille) :</translation>
    </message>
    <message>
        <source>Save Report...</source>
        <translation>Enregistrer le rapport...</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>Appliquer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Save Report</source>
        <translation>Enregistrer le rapport</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>The outcomes of the devices are not saved. Save the report first?</source>
        <translation>Les résultats des appareils ne sont pas enregistrés. Enregistrer d&apos;abord le rapport ?</translation>
    </message>
    <message>
        <source>Configure devices (%1)</source>
        <translation>Configurer les appareils (%1)</translation>
    </message>
    <message>
        <source>First IP address</source>
        <translation>Première adresse IP</translation>
    </message>
    <message>
        <source>Subnet mask</source>
        <translation>Masque de sous-réseau</translation>
    </message>
    <message>
        <source>Gateway</source>
        <translation>Passerelle</translation>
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
        <translation>Arrêt en cours : plus rien n&apos;est envoyé ; confirmation des paramètres envoyés...</translation>
    </message>
    <message>
        <source>Sending the settings and scanning to confirm them...</source>
        <translation>Envoi des paramètres et scan pour les confirmer...</translation>
    </message>
    <message numerus="yes">
        <source>%1 of %n devices Applied in %2 s.</source>
        <translation>
            <numerusform>%1 sur %n appareil Appliqué en %2 s.</numerusform>
            <numerusform>%1 sur %n appareils Appliqués en %2 s.</numerusform>
        </translation>
    </message>
    <message>
        <source>Choose a setting to change.</source>
        <translation>Choisissez un paramètre à modifier.</translation>
    </message>
    <message>
        <source>Apply is refused while %1 of the devices are flagged.</source>
        <translation>Appliquer est refusé tant que %1 des appareils sont signalés.</translation>
    </message>
    <message numerus="yes">
        <source>Ready: %n devices.</source>
        <translation>
            <numerusform>Prêt : %n appareil.</numerusform>
            <numerusform>Prêt : %n appareils.</numerusform>
        </translation>
    </message>
    <message>
        <source>First IP address: leave unchanged</source>
        <translation>Première adresse IP : laisser inchangée</translation>
    </message>
    <message>
        <source>Subnet mask: leave unchanged</source>
        <translation>Masque de sous-réseau : laisser inchangé</translation>
    </message>
    <message>
        <source>Gateway: leave unchanged</source>
        <translation>Passerelle : laisser inchangée</translation>
    </message>
    <message>
        <source>DNS 1: leave unchanged</source>
        <translation>DNS 1 : laisser inchangé</translation>
    </message>
    <message>
        <source>DNS 2: leave unchanged</source>
        <translation>DNS 2 : laisser inchangé</translation>
    </message>
    <message>
        <source>DHCP</source>
        <translation>DHCP</translation>
    </message>
    <message>
        <source>HTTP port</source>
        <translation>Port HTTP</translation>
    </message>
    <message>
        <source>HTTP port: leave unchanged</source>
        <translation>Port HTTP : laisser inchangé</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Accès</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>The settings each selected device will get, in the grid&apos;s order</source>
        <translation>Les paramètres que recevra chaque appareil sélectionné, dans l&apos;ordre de la grille</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>TCoreText</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Adresse MAC</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>En attente</translation>
    </message>
    <message>
        <source>Sending</source>
        <translation>Envoi</translation>
    </message>
    <message>
        <source>Waiting end of programming</source>
        <translation>Attente de la fin de la programmation</translation>
    </message>
    <message>
        <source>Restarting</source>
        <translation>Redémarrage</translation>
    </message>
    <message>
        <source>Skipped</source>
        <translation>Ignoré</translation>
    </message>
    <message>
        <source>Verified</source>
        <translation>Vérifié</translation>
    </message>
    <message>
        <source>Unexpected version</source>
        <translation>Version inattendue</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>De retour</translation>
    </message>
    <message>
        <source>Unchanged</source>
        <translation>Inchangé</translation>
    </message>
    <message>
        <source>Not seen again</source>
        <translation>Non revu</translation>
    </message>
    <message>
        <source>Failed</source>
        <translation>Échec</translation>
    </message>
    <message>
        <source>Sent</source>
        <translation>Envoyé</translation>
    </message>
    <message>
        <source>Not started</source>
        <translation>Non démarré</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>Appliqué</translation>
    </message>
    <message>
        <source>Not confirmed</source>
        <translation>Non confirmé</translation>
    </message>
    <message>
        <source>Confirming</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Replaced</source>
        <translation>Remplacé</translation>
    </message>
    <message>
        <source>Address conflict</source>
        <translation>Conflit d&apos;adresse</translation>
    </message>
    <message>
        <source>MAC Address already in use!</source>
        <translation>Adresse MAC déjà utilisée !</translation>
    </message>
    <message>
        <source>Device not responding</source>
        <translation>L&apos;appareil ne répond pas</translation>
    </message>
    <message>
        <source>File %s not found!</source>
        <translation>Fichier %s introuvable !</translation>
    </message>
    <message>
        <source>Transfert Error: %s</source>
        <translation>Erreur de transfert : %s</translation>
    </message>
    <message>
        <source>Connection Error: %s</source>
        <translation>Erreur de connexion : %s</translation>
    </message>
    <message>
        <source>%s : Logins must be different!</source>
        <translation>%s : Les identifiants doivent être différents !</translation>
    </message>
    <message>
        <source>Verify Error</source>
        <translation>Erreur de vérification</translation>
    </message>
    <message>
        <source>Config file not compatible with destination device</source>
        <translation>Fichier de configuration incompatible avec l&apos;appareil de destination</translation>
    </message>
    <message>
        <source>File must be *.image.bin or *.rom.bin</source>
        <translation>Le fichier doit être *.image.bin ou *.rom.bin</translation>
    </message>
    <message>
        <source>File must be *.bin</source>
        <translation>Le fichier doit être *.bin</translation>
    </message>
    <message>
        <source>File must be *.bin or *.cfg</source>
        <translation>Le fichier doit être *.bin ou *.cfg</translation>
    </message>
    <message>
        <source>File must be *.zip or *.gz</source>
        <translation>Le fichier doit être *.zip ou *.gz</translation>
    </message>
    <message>
        <source>No file chosen.</source>
        <translation>Aucun fichier choisi.</translation>
    </message>
    <message>
        <source>The run was stopped before its turn.</source>
        <translation>L&apos;exécution a été arrêtée avant son tour.</translation>
    </message>
    <message>
        <source>Not verified: the run was cancelled.</source>
        <translation>Non vérifié : l&apos;exécution a été annulée.</translation>
    </message>
    <message>
        <source>The upload could not be started.</source>
        <translation>L&apos;envoi n&apos;a pas pu être démarré.</translation>
    </message>
    <message>
        <source>Not verified after the restart.</source>
        <translation>Non vérifié après le redémarrage.</translation>
    </message>
    <message>
        <source>CAUTION: You selected the function to update the firmware.<byte value="xd"/>
By updating your firmware, your are taking a risk of flash failure.<byte value="xd"/>
<byte value="xd"/>
If your firmware is working stable, and there are no major bugs<byte value="xd"/>
that had been fixed by a later revision, we recommend that you<byte value="xd"/>
DO NOT try to upgrade your current version.</source>
        <translation>ATTENTION : Vous avez choisi la fonction de mise à jour du firmware.<byte value="xd"/>
En mettant à jour votre firmware, vous prenez le risque d&apos;un échec de l&apos;écriture en flash.<byte value="xd"/>
<byte value="xd"/>
Si votre firmware fonctionne de manière stable et qu&apos;aucun bogue majeur<byte value="xd"/>
n&apos;a été corrigé par une révision ultérieure, nous vous recommandons<byte value="xd"/>
de NE PAS mettre à jour votre version actuelle.</translation>
    </message>
</context>
<context>
    <name>TDeviceActions</name>
    <message>
        <source>Properties, or select them all and press F7 for Configure devices</source>
        <translation>Propriétés, ou sélectionnez-les tous et appuyez sur F7 pour Configurer les appareils</translation>
    </message>
    <message>
        <source>The Dropbear start</source>
        <translation>Le démarrage de Dropbear</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>An upload</source>
        <translation>Un envoi</translation>
    </message>
</context>
<context>
    <name>TDeviceTableModel</name>
    <message>
        <source>%1: %2 devices answer from %3</source>
        <translation>%1 : %2 appareils répondent depuis %3</translation>
    </message>
    <message>
        <source>Not answering</source>
        <translation>Ne répond pas</translation>
    </message>
    <message>
        <source>Not answering: %1</source>
        <translation>Ne répond pas : %1</translation>
    </message>
</context>
<context>
    <name>TErrorBox</name>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
</context>
<context>
    <name>TFileNameEdit</name>
    <message>
        <source>Browse</source>
        <translation>Parcourir</translation>
    </message>
    <message>
        <source>Browse for %1</source>
        <translation>Parcourir : %1</translation>
    </message>
</context>
<context>
    <name>TFleetTableModel</name>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Firmware before</source>
        <translation>Firmware avant</translation>
    </message>
    <message>
        <source>State</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Firmware after</source>
        <translation>Firmware après</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
</context>
<context>
    <name>TFormAbout</name>
    <message>
        <source> About ...</source>
        <translation> À propos ...</translation>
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
        <translation>Impossible d&apos;ouvrir %1 dans le navigateur web.</translation>
    </message>
</context>
<context>
    <name>TFormMain</name>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>Scan</source>
        <translation>Scanner</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>Configurer</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message>
        <source>Administration</source>
        <translation>Administration</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>Mettre à jour</translation>
    </message>
    <message>
        <source>Print MAC Address</source>
        <translation>Imprimer l&apos;adresse MAC</translation>
    </message>
    <message>
        <source>Start Dropbear</source>
        <translation>Démarrer Dropbear</translation>
    </message>
    <message>
        <source>Save List As...</source>
        <translation>Enregistrer la liste sous...</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À &amp;propos</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>Filtre</translation>
    </message>
    <message>
        <source>Show only the devices whose name, type or addresses hold this text</source>
        <translation>Afficher uniquement les appareils dont le nom, le type ou les adresses contiennent ce texte</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Remarque</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>The devices found by the last scan, one a row</source>
        <translation>Les appareils trouvés par le dernier scan, un par ligne</translation>
    </message>
</context>
<context>
    <name>TFormWarning</name>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Retour</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>Mise à jour</translation>
    </message>
</context>
<context>
    <name>THistoryDialog</name>
    <message>
        <source>History</source>
        <translation>Historique</translation>
    </message>
    <message>
        <source>&amp;Device:</source>
        <translation>&amp;Appareil :</translation>
    </message>
    <message>
        <source>Show only what was done to or seen of this device</source>
        <translation>Afficher uniquement ce qui a été fait sur cet appareil ou observé de lui</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Appareil</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>Événements</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Technicien</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Résumé</translation>
    </message>
    <message>
        <source>Dialog buttons</source>
        <translation>Boutons de la boîte de dialogue</translation>
    </message>
    <message>
        <source>All devices</source>
        <translation>Tous les appareils</translation>
    </message>
</context>
<context>
    <name>TIPEdit</name>
    <message>
        <source>%1 is not a valid entry. Please specify a value between 0 and 255 for this field.</source>
        <translation>%1 n&apos;est pas une entrée valide. Indiquez une valeur entre 0 et 255 pour ce champ.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>%1, part %2 of %3</source>
        <translation>%1, partie %2 sur %3</translation>
    </message>
</context>
<context>
    <name>TLabelPrinter</name>
    <message>
        <source>it is a folder</source>
        <translation>c&apos;est un dossier</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>the folder &quot;%1&quot; does not exist</source>
        <translation>le dossier &quot;%1&quot; n&apos;existe pas</translation>
    </message>
    <message>
        <source>The printer &quot;%1&quot; cannot start the label.</source>
        <translation>L&apos;imprimante &quot;%1&quot; ne peut pas commencer l&apos;étiquette.</translation>
    </message>
    <message>
        <source>The print job of the label was aborted.</source>
        <translation>L&apos;impression de l&apos;étiquette a été interrompue.</translation>
    </message>
    <message>
        <source>The label could not be sent to the printer &quot;%1&quot;.</source>
        <translation>L&apos;étiquette n&apos;a pas pu être envoyée à l&apos;imprimante &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>No printer is installed: the label cannot be printed.</source>
        <translation>Aucune imprimante n&apos;est installée : l&apos;étiquette ne peut pas être imprimée.</translation>
    </message>
    <message>
        <source>No default printer is set: the label cannot be printed.</source>
        <translation>Aucune imprimante par défaut n&apos;est définie : l&apos;étiquette ne peut pas être imprimée.</translation>
    </message>
    <message>
        <source>The PDF &quot;%1&quot; cannot be written: %2</source>
        <translation>Le PDF &quot;%1&quot; ne peut pas être écrit : %2</translation>
    </message>
</context>
<context>
    <name>TOptionsForm</name>
    <message>
        <source>Options</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>MAC File</source>
        <translation>Fichier MAC</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Langue</translation>
    </message>
    <message>
        <source>The language changes at the next start.</source>
        <translation>La langue change au prochain démarrage.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Système</translation>
    </message>
    <message>
        <source>Technician</source>
        <translation>Technicien</translation>
    </message>
    <message>
        <source>The name recorded with every change made at a site, and printed on its report</source>
        <translation>Le nom enregistré avec chaque modification faite sur un site et imprimé sur son rapport</translation>
    </message>
</context>
<context>
    <name>TReplaceDialog</name>
    <message>
        <source>Replace</source>
        <translation>Remplacer</translation>
    </message>
    <message>
        <source>MAC Address</source>
        <translation>Adresse MAC</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Paramètre</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Actuel</translation>
    </message>
    <message>
        <source>Replacement</source>
        <translation>Remplacement</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>Replace %1</source>
        <translation>Remplacer %1</translation>
    </message>
    <message>
        <source>%1 (%2, %3) at %4 is replaced by:</source>
        <translation>%1 (%2, %3) à %4 est remplacé par :</translation>
    </message>
    <message>
        <source>remembered</source>
        <translation>mémorisé</translation>
    </message>
    <message>
        <source>new</source>
        <translation>nouveau</translation>
    </message>
    <message>
        <source>No answering device is of the type %1: plug the replacement in and scan again.</source>
        <translation>Aucun appareil qui répond n&apos;est du type %1 : branchez l&apos;appareil de remplacement et relancez le scan.</translation>
    </message>
    <message>
        <source>Not possible: </source>
        <translation>Impossible : </translation>
    </message>
    <message>
        <source>(kept: not remembered)</source>
        <translation>(conservé : non mémorisé)</translation>
    </message>
    <message>
        <source>Apply gives %1 these settings and looks for it at %2.</source>
        <translation>Appliquer donne ces paramètres à %1 et le recherche à %2.</translation>
    </message>
    <message>
        <source>Sending the settings to %1...</source>
        <translation>Envoi des paramètres à %1...</translation>
    </message>
    <message>
        <source>Scanning for %1 at %2...</source>
        <translation>Recherche de %1 à %2...</translation>
    </message>
    <message>
        <source>Replaced: %1 answers at %2 with the settings of %3.</source>
        <translation>Remplacé : %1 répond à %2 avec les paramètres de %3.</translation>
    </message>
    <message>
        <source>The answering devices that may take the old device&apos;s place</source>
        <translation>Les appareils qui répondent et peuvent prendre la place de l&apos;ancien appareil</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>Aperçu</translation>
    </message>
    <message>
        <source>The settings the chosen device will get beside its current ones</source>
        <translation>Les paramètres que recevra l&apos;appareil choisi, à côté de ses paramètres actuels</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>TSaveListDialog</name>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Fichiers CSV (*.csv)</translation>
    </message>
    <message>
        <source>JSON files (*.json)</source>
        <translation>Fichiers JSON (*.json)</translation>
    </message>
    <message>
        <source>Save List As</source>
        <translation>Enregistrer la liste sous</translation>
    </message>
</context>
<context>
    <name>TScanSummaryText</name>
    <message>
        <source>1 device</source>
        <translation>1 appareil</translation>
    </message>
    <message numerus="yes">
        <source>%n devices</source>
        <translation>
            <numerusform>%n appareil</numerusform>
            <numerusform>%n appareils</numerusform>
        </translation>
    </message>
    <message>
        <source>1 answer</source>
        <translation>1 réponse</translation>
    </message>
    <message numerus="yes">
        <source>%n answers</source>
        <translation>
            <numerusform>%n réponse</numerusform>
            <numerusform>%n réponses</numerusform>
        </translation>
    </message>
    <message>
        <source>No device answered</source>
        <translation>Aucun appareil n&apos;a répondu</translation>
    </message>
    <message>
        <source>%1 of the %2 edition ignored</source>
        <translation>%1 de l&apos;édition %2 ignorée(s)</translation>
    </message>
    <message>
        <source>1 answer of an unknown device type</source>
        <translation>1 réponse d&apos;un type d&apos;appareil inconnu</translation>
    </message>
    <message numerus="yes">
        <source>%n answers of unknown device types</source>
        <translation>
            <numerusform>%n réponse d&apos;un type d&apos;appareil inconnu</numerusform>
            <numerusform>%n réponses de types d&apos;appareils inconnus</numerusform>
        </translation>
    </message>
    <message>
        <source>1 malformed datagram</source>
        <translation>1 datagramme mal formé</translation>
    </message>
    <message numerus="yes">
        <source>%n malformed datagrams</source>
        <translation>
            <numerusform>%n datagramme mal formé</numerusform>
            <numerusform>%n datagrammes mal formés</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 in address conflict</source>
        <translation>%1 en conflit d&apos;adresse</translation>
    </message>
    <message>
        <source>1 answer of a listed device from another address</source>
        <translation>1 réponse d&apos;un appareil listé depuis une autre adresse</translation>
    </message>
    <message numerus="yes">
        <source>%n answers of listed devices from other addresses</source>
        <translation>
            <numerusform>%n réponse d&apos;un appareil listé depuis une autre adresse</numerusform>
            <numerusform>%n réponses d&apos;appareils listés depuis d&apos;autres adresses</numerusform>
        </translation>
    </message>
    <message>
        <source>at least %1 and %2</source>
        <translation>au moins %1 et %2</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 et %2</translation>
    </message>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 et %2 autres</translation>
    </message>
    <message>
        <source>%1 set aside from %2 (%3): beyond the scan&apos;s limits</source>
        <translation>%1 mis de côté de %2 (%3) : au-delà des limites du scan</translation>
    </message>
    <message>
        <source>1 host</source>
        <translation>1 hôte</translation>
    </message>
    <message numerus="yes">
        <source>%n hosts</source>
        <translation>
            <numerusform>%n hôte</numerusform>
            <numerusform>%n hôtes</numerusform>
        </translation>
    </message>
    <message>
        <source>sent from %1</source>
        <translation>envoyé depuis %1</translation>
    </message>
    <message>
        <source>. The firewall must let UDP port 52389 in and out.</source>
        <translation>. Le pare-feu doit laisser passer le port UDP 52389 en entrée et en sortie.</translation>
    </message>
</context>
<context>
    <name>TSiteController</name>
    <message>
        <source>Open List...</source>
        <translation>Ouvrir une liste...</translation>
    </message>
    <message>
        <source>New Site...</source>
        <translation>Nouveau site...</translation>
    </message>
    <message>
        <source>Open Site...</source>
        <translation>Ouvrir un site...</translation>
    </message>
    <message>
        <source>Save Site As...</source>
        <translation>Enregistrer le site sous...</translation>
    </message>
    <message>
        <source>Open Recent</source>
        <translation>Ouvrir récent</translation>
    </message>
    <message>
        <source>Forget</source>
        <translation>Oublier</translation>
    </message>
    <message>
        <source>Remove the device from the site</source>
        <translation>Retirer l&apos;appareil du site</translation>
    </message>
    <message>
        <source>Replace with...</source>
        <translation>Remplacer par...</translation>
    </message>
    <message>
        <source>Give a device that answers this one&apos;s settings, as its replacement</source>
        <translation>Donner les paramètres de cet appareil à un appareil qui répond, pour le remplacer</translation>
    </message>
    <message>
        <source>&amp;Watch</source>
        <translation>&amp;Surveiller</translation>
    </message>
    <message>
        <source>Scan again and again, marking devices that appear, go or change</source>
        <translation>Scanner en continu et marquer les appareils qui apparaissent, disparaissent ou changent</translation>
    </message>
    <message>
        <source>Clear Marks</source>
        <translation>Effacer les marques</translation>
    </message>
    <message>
        <source>Start the marks of new and changed devices afresh</source>
        <translation>Repartir de zéro pour les marques des appareils nouveaux et modifiés</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>Affic&amp;hage</translation>
    </message>
    <message>
        <source> &quot;%1&quot; was not opened, so that this site keeps what it could not save yet.</source>
        <translation> &quot;%1&quot; n&apos;a pas été ouvert, afin que ce site conserve ce qu&apos;il n&apos;a pas encore pu enregistrer.</translation>
    </message>
    <message>
        <source> Close all the same? What it could not take is lost.</source>
        <translation> Fermer quand même ? Ce qui n&apos;a pas pu être repris est perdu.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>Own site</source>
        <translation>Site propre</translation>
    </message>
    <message>
        <source>Site files (*.json)</source>
        <translation>Fichiers de site (*.json)</translation>
    </message>
    <message>
        <source>Open List</source>
        <translation>Ouvrir une liste</translation>
    </message>
    <message>
        <source>Device lists (*.csv *.json)</source>
        <translation>Listes d&apos;appareils (*.csv *.json)</translation>
    </message>
    <message>
        <source>Open Site</source>
        <translation>Ouvrir un site</translation>
    </message>
    <message>
        <source>Save Site As</source>
        <translation>Enregistrer le site sous</translation>
    </message>
    <message>
        <source>New Site</source>
        <translation>Nouveau site</translation>
    </message>
    <message>
        <source>Name of the site:</source>
        <translation>Nom du site :</translation>
    </message>
    <message>
        <source>The folder of the sites, %1, cannot be made: the site &quot;%2&quot; was not created.</source>
        <translation>Le dossier des sites, %1, ne peut pas être créé : le site &quot;%2&quot; n&apos;a pas été créé.</translation>
    </message>
    <message>
        <source>A site is kept in %1 already: open it with File &gt; Open Site, or give the new site another name.</source>
        <translation>Un site est déjà enregistré dans %1 : ouvrez-le avec Fichier &gt; Ouvrir un site, ou donnez un autre nom au nouveau site.</translation>
    </message>
    <message>
        <source>this site</source>
        <translation>ce site</translation>
    </message>
    <message>
        <source>the site &quot;%1&quot;</source>
        <translation>le site &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Forget %1 (%2)? It is removed from %3; a scan that finds it again remembers it anew.</source>
        <translation>Oublier %1 (%2) ? Il est retiré de %3 ; un scan qui le retrouve le mémorise à nouveau.</translation>
    </message>
    <message>
        <source>A replacement is recorded in the site&apos;s file, and this site is kept in none: save it with File &gt; Save Site As first. Nothing was sent.</source>
        <translation>Un remplacement est consigné dans le fichier du site, et ce site n&apos;est enregistré dans aucun fichier : enregistrez-le d&apos;abord avec Fichier &gt; Enregistrer le site sous. Rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source> Nothing was sent.</source>
        <translation> Rien n&apos;a été envoyé.</translation>
    </message>
    <message>
        <source>Watching every %1 s</source>
        <translation>Surveillance toutes les %1 s</translation>
    </message>
    <message>
        <source>Watch stopped: the scan failed</source>
        <translation>Surveillance arrêtée : le scan a échoué</translation>
    </message>
    <message>
        <source>Watch %1: the scan failed: %2; trying again in %3 s</source>
        <translation>Surveillance %1 : le scan a échoué : %2 ; nouvel essai dans %3 s</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Avertissement</translation>
    </message>
    <message>
        <source>appeared </source>
        <translation>apparu : </translation>
    </message>
    <message>
        <source>New device: </source>
        <translation>Nouvel appareil : </translation>
    </message>
    <message>
        <source>gone </source>
        <translation>disparu : </translation>
    </message>
    <message>
        <source>Device gone: </source>
        <translation>Appareil disparu : </translation>
    </message>
    <message>
        <source>changed </source>
        <translation>modifié : </translation>
    </message>
    <message>
        <source>Watching: no change at %1</source>
        <translation>Surveillance : aucun changement à %1</translation>
    </message>
    <message>
        <source>Watch %1: %2</source>
        <translation>Surveillance %1 : %2</translation>
    </message>
</context>
<context>
    <name>TSitePapers</name>
    <message>
        <source>&amp;History</source>
        <translation>&amp;Historique</translation>
    </message>
    <message>
        <source>What was done at the site, newest first</source>
        <translation>Ce qui a été fait sur le site, le plus récent en premier</translation>
    </message>
    <message>
        <source>Site &amp;Report...</source>
        <translation>&amp;Rapport de site...</translation>
    </message>
    <message>
        <source>The site&apos;s devices and what this visit changed, to print or save for the customer</source>
        <translation>Les appareils du site et ce que cette visite a modifié, à imprimer ou enregistrer pour le client</translation>
    </message>
    <message>
        <source>Own site</source>
        <translation>Site propre</translation>
    </message>
</context>
<context>
    <name>TSiteReportDialog</name>
    <message>
        <source>Site Report</source>
        <translation>Rapport de site</translation>
    </message>
    <message>
        <source>Changes &amp;since:</source>
        <translation>Modifications &amp;depuis :</translation>
    </message>
    <message>
        <source>The report lists the changes made from the start of this day on</source>
        <translation>Le rapport liste les modifications faites depuis le début de ce jour</translation>
    </message>
    <message>
        <source>Changes since</source>
        <translation>Modifications depuis</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>&amp;Imprimer...</translation>
    </message>
    <message>
        <source>Print the report on paper</source>
        <translation>Imprimer le rapport sur papier</translation>
    </message>
    <message>
        <source>Save as P&amp;DF...</source>
        <translation>Enregistrer en PD&amp;F...</translation>
    </message>
    <message>
        <source>Save the report as a PDF file</source>
        <translation>Enregistrer le rapport dans un fichier PDF</translation>
    </message>
    <message>
        <source>Save as &amp;HTML...</source>
        <translation>Enregistrer en &amp;HTML...</translation>
    </message>
    <message>
        <source>Save the report as one web page, its pictures inside</source>
        <translation>Enregistrer le rapport en une seule page web, images incluses</translation>
    </message>
    <message>
        <source>Report preview</source>
        <translation>Aperçu du rapport</translation>
    </message>
    <message>
        <source>Dialog buttons</source>
        <translation>Boutons de la boîte de dialogue</translation>
    </message>
    <message>
        <source>Save as PDF</source>
        <translation>Enregistrer en PDF</translation>
    </message>
    <message>
        <source>Save as HTML</source>
        <translation>Enregistrer en HTML</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Fichiers PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Web pages (*.html *.htm)</source>
        <translation>Pages web (*.html *.htm)</translation>
    </message>
</context>
<context>
    <name>TUpgradeDevicesForm</name>
    <message>
        <source>Upgrade devices</source>
        <translation>Mettre à jour les appareils</translation>
    </message>
    <message>
        <source>Upgrade Filename</source>
        <translation>Fichier de mise à jour</translation>
    </message>
    <message>
        <source>Use a catalogue...</source>
        <translation>Utiliser un catalogue...</translation>
    </message>
    <message>
        <source>Expected version</source>
        <translation>Version attendue</translation>
    </message>
    <message>
        <source>firmware text after the upgrade (optional)</source>
        <translation>texte du firmware après la mise à jour (facultatif)</translation>
    </message>
    <message>
        <source>Send to devices already at it</source>
        <translation>Envoyer aussi aux appareils déjà à jour</translation>
    </message>
    <message>
        <source>Verify each device after its restart</source>
        <translation>Vérifier chaque appareil après son redémarrage</translation>
    </message>
    <message>
        <source>One device of each type first</source>
        <translation>D&apos;abord un appareil de chaque type</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Démarrer</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Arrêter</translation>
    </message>
    <message>
        <source>Retry failed</source>
        <translation>Relancer les échecs</translation>
    </message>
    <message>
        <source>Save report...</source>
        <translation>Enregistrer le rapport...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>1 device is still being verified.</source>
        <translation>1 appareil est encore en cours de vérification.</translation>
    </message>
    <message numerus="yes">
        <source>%n devices are still being verified.</source>
        <translation>
            <numerusform>%n appareil est encore en cours de vérification.</numerusform>
            <numerusform>%n appareils sont encore en cours de vérification.</numerusform>
        </translation>
    </message>
    <message>
        <source> Close anyway? They are reported as not verified.</source>
        <translation> Fermer quand même ? Ils seront signalés comme non vérifiés.</translation>
    </message>
    <message>
        <source>Save report</source>
        <translation>Enregistrer le rapport</translation>
    </message>
    <message>
        <source>Use a catalogue</source>
        <translation>Utiliser un catalogue</translation>
    </message>
    <message>
        <source>Firmware catalogues (*.csv);;All files (*)</source>
        <translation>Catalogues de firmware (*.csv);;Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Choose the upgrade file</source>
        <translation>Choisir le fichier de mise à jour</translation>
    </message>
    <message>
        <source>Upgrade devices (%1)</source>
        <translation>Mettre à jour les appareils (%1)</translation>
    </message>
    <message>
        <source>Each device gets the file and version of its type from %1</source>
        <translation>Chaque appareil reçoit le fichier et la version de son type depuis %1</translation>
    </message>
    <message>
        <source>No device to upgrade.</source>
        <translation>Aucun appareil à mettre à jour.</translation>
    </message>
    <message numerus="yes">
        <source>Choose the file to send to the %n devices.</source>
        <translation>
            <numerusform>Choisissez le fichier à envoyer à l&apos;appareil (%n).</numerusform>
            <numerusform>Choisissez le fichier à envoyer aux %n appareils.</numerusform>
        </translation>
    </message>
    <message>
        <source>Stopping: the uploads under way finish, no other starts. </source>
        <translation>Arrêt en cours : les envois en cours se terminent, aucun autre ne démarre. </translation>
    </message>
    <message>
        <source>Running: </source>
        <translation>En cours : </translation>
    </message>
    <message>
        <source>Ready: </source>
        <translation>Prêt : </translation>
    </message>
    <message>
        <source>Nothing to send: </source>
        <translation>Rien à envoyer : </translation>
    </message>
    <message>
        <source>Done: </source>
        <translation>Terminé : </translation>
    </message>
    <message>
        <source>Not verified (closed)</source>
        <translation>Non vérifié (fermé)</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Appareils</translation>
    </message>
    <message>
        <source>Each device, what the file means for it, and where its upgrade stands</source>
        <translation>Chaque appareil, ce que le fichier signifie pour lui et où en est sa mise à jour</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
</context>
<context>
    <name>TUpgradeFileChoice</name>
    <message>
        <source>Upgrade files (*.bin;*.cfg;*.gz;*.zip)</source>
        <translation>Fichiers de mise à jour (*.bin;*.cfg;*.gz;*.zip)</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Tous les fichiers (*.*)</translation>
    </message>
</context>
<context>
    <name>TUpgradeForm</name>
    <message>
        <source>Upgrade</source>
        <translation>Mise à jour</translation>
    </message>
    <message>
        <source> Upgrade Parameters </source>
        <translation> Paramètres de mise à jour </translation>
    </message>
    <message>
        <source>Upgrade Filename</source>
        <translation>Fichier à envoyer</translation>
    </message>
    <message>
        <source>IP Address</source>
        <translation>Adresse IP</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Waiting end of programming ...</source>
        <translation>Attente de la fin de la programmation ...</translation>
    </message>
    <message>
        <source>Choose the upgrade file</source>
        <translation>Choisir le fichier de mise à jour</translation>
    </message>
    <message>
        <source>The upload could not be started.</source>
        <translation>L&apos;envoi n&apos;a pas pu être démarré.</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Progression</translation>
    </message>
</context>
<context>
    <name>TVisitMarks</name>
    <message>
        <source>Changed: </source>
        <translation>Modifié : </translation>
    </message>
    <message>
        <source>Gone</source>
        <translation>Disparu</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>since opened: %1 new, %2 changed, %3 missing</source>
        <translation>depuis l&apos;ouverture : %1 nouveaux, %2 modifiés, %3 absents</translation>
    </message>
</context>
</TS>
