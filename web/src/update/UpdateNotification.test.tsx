import { act, fireEvent, render, screen } from '@testing-library/react';
import type { DownloadEvent, UpdateInfo } from '../shell/updater';
import { percentOf, sizeLine } from './updateProgress';

const updater = vi.hoisted(() => ({
  check: vi.fn<() => Promise<UpdateInfo | null>>(),
  downloadAndInstall: vi.fn<(rid: number, onEvent: (e: DownloadEvent) => void) => Promise<void>>(),
  relaunch: vi.fn<() => Promise<void>>(),
}));
vi.mock('../shell/updater', () => ({ check: updater.check, downloadAndInstall: updater.downloadAndInstall }));
vi.mock('../shell/process', () => ({ relaunch: updater.relaunch }));

import UpdateNotification, { CHECK_DELAY_MS } from './UpdateNotification';

const offer: UpdateInfo = { rid: 7, currentVersion: '0.3.5', version: '0.4.0', body: 'Faster export' };

async function afterDelay() {
  await act(async () => {
    vi.advanceTimersByTime(CHECK_DELAY_MS);
  });
}

beforeEach(() => {
  vi.useFakeTimers();
  updater.check.mockReset();
  updater.downloadAndInstall.mockReset();
  updater.relaunch.mockReset();
});
afterEach(() => vi.useRealTimers());

describe('UpdateNotification', () => {
  it('checks once after five seconds, and not when it goes away first', async () => {
    updater.check.mockResolvedValue(null);
    const { unmount } = render(<UpdateNotification />);
    await act(async () => {
      vi.advanceTimersByTime(CHECK_DELAY_MS - 1);
    });
    expect(updater.check).not.toHaveBeenCalled();
    unmount();
    await afterDelay();
    expect(updater.check).not.toHaveBeenCalled();

    render(<UpdateNotification />);
    await afterDelay();
    await afterDelay();
    expect(updater.check).toHaveBeenCalledTimes(1);
    expect(screen.queryByTestId('update-card')).toBeNull();
  });

  it('offers, downloads with progress, and restarts', async () => {
    updater.check.mockResolvedValue(offer);
    let emit: (e: DownloadEvent) => void = () => {};
    let finish: () => void = () => {};
    updater.downloadAndInstall.mockImplementation((_rid, onEvent) => {
      emit = onEvent;
      return new Promise((resolve) => (finish = resolve));
    });
    render(<UpdateNotification />);
    await afterDelay();
    expect(screen.getByText('Update available: v0.4.0')).toBeInTheDocument();
    expect(screen.getByText('Faster export')).toBeInTheDocument();

    fireEvent.click(screen.getByText('Download & install'));
    expect(updater.downloadAndInstall.mock.calls[0][0]).toBe(7);
    expect(screen.getByText('Downloading v0.4.0...')).toBeInTheDocument();
    expect(screen.queryByLabelText('Dismiss')).toBeNull();
    act(() => {
      emit({ event: 'Started', data: { contentLength: 4 * 1_048_576 } });
      emit({ event: 'Progress', data: { chunkLength: 1_048_576 } });
      emit({ event: 'Progress', data: { chunkLength: 524_288 } });
    });
    expect(screen.getByText('2MB / 4MB (38%)')).toBeInTheDocument();
    expect(screen.getByTestId('update-progress').style.width).toBe('38%');

    await act(async () => {
      emit({ event: 'Finished' });
      finish();
    });
    expect(screen.getByText('v0.4.0 ready — restart to apply.')).toBeInTheDocument();
    fireEvent.click(screen.getByText('Restart now'));
    expect(updater.relaunch).toHaveBeenCalledTimes(1);
  });

  it('keeps the bar at 0 % and shows no size line while the size is not announced', async () => {
    updater.check.mockResolvedValue(offer);
    let emit: (e: DownloadEvent) => void = () => {};
    updater.downloadAndInstall.mockImplementation((_rid, onEvent) => {
      emit = onEvent;
      return new Promise(() => {});
    });
    render(<UpdateNotification />);
    await afterDelay();
    fireEvent.click(screen.getByText('Download & install'));
    act(() => {
      emit({ event: 'Started', data: {} });
      emit({ event: 'Progress', data: { chunkLength: 2 * 1_048_576 } });
    });
    expect(screen.getByTestId('update-progress').style.width).toBe('0%');
    expect(screen.queryByText(/MB \//)).toBeNull();
  });

  it('shows a failed installation, and Later hides the card for the run', async () => {
    updater.check.mockResolvedValue({ ...offer, body: undefined });
    updater.downloadAndInstall.mockRejectedValue('The update is signed with a different key');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { unmount } = render(<UpdateNotification />);
    await afterDelay();
    expect(screen.queryByText('Faster export')).toBeNull();
    await act(async () => {
      fireEvent.click(screen.getByText('Download & install'));
    });
    expect(screen.getByText('Update failed')).toBeInTheDocument();
    expect(screen.getByText('The update is signed with a different key')).toBeInTheDocument();
    fireEvent.click(screen.getByLabelText('Dismiss'));
    expect(screen.queryByTestId('update-card')).toBeNull();
    unmount();

    render(<UpdateNotification />);
    await afterDelay();
    fireEvent.click(screen.getByText('Later'));
    expect(screen.queryByTestId('update-card')).toBeNull();
  });

  it('gives the reason of a refused download once, under the heading', async () => {
    updater.check.mockResolvedValue(offer);
    updater.downloadAndInstall.mockRejectedValue('Update failed: the download is not a Linux program; nothing was installed');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<UpdateNotification />);
    await afterDelay();
    await act(async () => {
      fireEvent.click(screen.getByText('Download & install'));
    });
    expect(screen.getByTestId('update-card').textContent).toBe(
      'Update failedThe download is not a Linux program; nothing was installedTry again',
    );
  });

  it('"Try again" runs the failed download again, with no second check', async () => {
    updater.check.mockResolvedValue(offer);
    updater.downloadAndInstall.mockRejectedValueOnce('Failed to download the update: connection reset').mockResolvedValueOnce();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<UpdateNotification />);
    await afterDelay();
    await act(async () => {
      fireEvent.click(screen.getByText('Download & install'));
    });
    expect(screen.getByText('Update failed')).toBeInTheDocument();
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    });
    expect(screen.getByText('v0.4.0 ready — restart to apply.')).toBeInTheDocument();
    expect(updater.downloadAndInstall.mock.calls.map((call) => call[0])).toEqual([7, 7]);
    await afterDelay();
    expect(updater.check).toHaveBeenCalledTimes(1);
  });

  it('only warns when the check fails', async () => {
    updater.check.mockRejectedValue('offline');
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    render(<UpdateNotification />);
    await afterDelay();
    expect(warn).toHaveBeenCalledWith('Update check failed:', 'offline');
    expect(screen.queryByTestId('update-card')).toBeNull();
  });
});

describe('the progress figures', () => {
  it.each([
    [0, 0, 0, ''],
    [5, 0, 0, ''],
    [1, 200, 1, '0MB / 0MB (1%)'],
    [1, 8, 13, '0MB / 0MB (13%)'],
    [524_288, 1_048_576, 50, '1MB / 1MB (50%)'],
    [3 * 1_048_576, 3 * 1_048_576, 100, '3MB / 3MB (100%)'],
  ])('%d of %d bytes', (done, total, percent, line) => {
    expect(percentOf(done, total)).toBe(percent);
    expect(sizeLine(done, total)).toBe(line);
  });
});
