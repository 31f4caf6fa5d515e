// Placeholder: the notice of a new version. Loaded lazily from its own file.

export default function UpdateNotification() {
  return null;
}
